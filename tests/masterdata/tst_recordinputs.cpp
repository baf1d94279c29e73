/*
 * Drives the master-data record editors and their input helpers under Qt Test, checking how typed
 * numbers, stored decimals, text widths and keyboard keys are handled. init builds a fresh
 * TestAccountSet and RecordingDialogs for each case. It also seeds one colour, one size, a goods
 * class and a partner class, and cleanup drops it all again, so each database case starts from the
 * same rows. Editor cases queue their checks with whenModal before AddRecord or EditRecord, then
 * read the outcome from the dialog recorder and from SQL queries. variantCells needs no database
 * and calls VariantInput::check directly.
 */
#include "appsettings.h"
#include "catalogues.h"
#include "classtree.h"
#include "goods.h"
#include "numberedit.h"
#include "pagetesthelpers.h"
#include "pinyincodes.h"
#include "recordingdialogs.h"
#include "singlelist.h"
#include "testdb.h"
#include "tfrmclassselect.h"
#include "tfrmeditbank.h"
#include "tfrmeditckinfo.h"
#include "tfrmeditcodename.h"
#include "tfrmeditcustom.h"
#include "tfrmeditemployee.h"
#include "tfrmeditfeeclass.h"
#include "tfrmeditsp.h"
#include "tfrmselectemp.h"
#include "variantinput.h"
#include "windowtests.h"

#include <QAbstractItemDelegate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <memory>

using Goods::VariantRow;
using PageTest::clickSave;

namespace {

// Builds a VariantRow from its text fields; hi and low default to empty so most rows only name
// colour, size, code and barcode, and the colour and size codes stay unset unless the caller fills
// them, as editorsKeepStoredPrecision does.
VariantRow variant(const QString &color, const QString &size, const QString &myCode, const QString &barcode,
    const QString &hi = {}, const QString &low = {})
{
    VariantRow r;
    r.color = color;
    r.size = size;
    r.myCode = myCode;
    r.barcode = barcode;
    r.hi = hi;
    r.low = low;
    return r;
}

// Shared wording of the number refusal: %1 is the field's label (for a grid cell, the label with
// its row prefix) and %2 the rejected text, so tests compare the exact message a save produces.
const QString kNotNumber = QStringLiteral("%1必须是数字，“%2”不是有效的数字，请重新输入。");

} // namespace

// What every record editor shares: typed numbers through one rule, stored values
// shown and kept with all their decimals, edits as wide as their columns, and the
// picker boxes and buttons worked from the keyboard.
class TstRecordInputs : public QObject
{
    Q_OBJECT
private slots:
    // Each test runs once per backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void variantCells_data();
    void variantCells();

    void goodsRefusesMalformedNumbers();
    void editorsKeepStoredPrecision();
    void editsAsWideAsTheirColumns_data();
    void editsAsWideAsTheirColumns();
    void longGeneratedBarcodeRefused();
    void typedNamesAsWideAsTheirColumns();
    void pickerBoxesOpenFromTheKeyboard();
    void enterPressesTheFocusedButton();

private:
    Tdm &dm() { return m_set->dm(); }
    void storeStyle(const QString &code, const Money &price, const QList<VariantRow> &rows);

    // Created in init and reset in cleanup; it stays null during variantCells, so that test must
    // not call dm().
    std::unique_ptr<TestAccountSet> m_set;
    // Stands in for message boxes and input prompts: its messages and lastText are what the tests
    // compare, and its queued inputs answer the name prompts in typedNamesAsWideAsTheirColumns.
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstRecordInputs::init()
{
    // variantCells touches no database, so it runs only under the SQLite row rather than once per
    // backend, and it returns before any account set is built.
    if (QByteArray(QTest::currentTestFunction()) == "variantCells") {
        if (TestDb::currentBackend() != DbKind::Sqlite)
            QSKIP("no database needed");
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
    // Seed rows the editors pick from: colour 001 and size S match the chooseColor and chooseSize
    // texts, and the ZlSpClass row is the class the tests call 1.
    dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES ('001', '红色')");
    dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES ('S', 'S码')");
    dm().exec("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, '男装')");
    dm().exec("INSERT INTO ZlCustomClass (ParentID, ClassName) VALUES (0, '批发客户')");
}

void TstRecordInputs::cleanup()
{
    // Teardown runs in the reverse order of creation in init: the dialog recorder first, then the
    // account set.
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

// Writes a style straight through Goods::insert so the editor tests can open an existing record;
// the purchase, out and POS prices all get the same value, which editorsKeepStoredPrecision reads
// back column by column.
void TstRecordInputs::storeStyle(const QString &code, const Money &price, const QList<VariantRow> &rows)
{
    Goods::Style s;
    s.code = code;
    s.name = QStringLiteral("衬衫");
    s.imCode = PinyinCodes::of(s.name);
    s.state = QStringLiteral("启用");
    s.rule = QStringLiteral("款号款式+颜色+尺码");
    s.classId = 1;
    s.price = price;
    s.outPrice = price;
    s.posPrice = price;
    Goods::insert(dm(), s, rows, QDateTime::currentDateTime());
}

// Each row gives the variant rows, the expected message, and the 0-based row and cell of the
// problem; a clean result is an empty message, row -1 and Cell::None.
void TstRecordInputs::variantCells_data()
{
    QTest::addColumn<QList<VariantRow>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cell");

    // Fifty nines exactly fill the barcode and code columns and fifty-one go one character past,
    // so the pair tests the limit from both sides.
    const QString fifty(50, QLatin1Char('9'));
    const QString fiftyOne(51, QLatin1Char('9'));
    QTest::newRow("all fine") << QList<VariantRow> { variant("红色", "S码", "001S", "A1001S", "10.5", "") } << ""
                              << -1 << int(VariantInput::Cell::None);
    // A row with no colour, size, code or barcode is skipped whole, so even its malformed limits
    // raise nothing.
    QTest::newRow("blank rows are not read")
        << QList<VariantRow> { variant("", "", "", "", "1.2.3", "x") } << "" << -1 << int(VariantInput::Cell::None);
    // The message names the second row while row is 1: messages count rows from 1, the index from
    // 0.
    QTest::newRow("upper limit")
        << QList<VariantRow> { variant("红色", "S码", "001S", ""), variant("红色", "M码", "001M", "", "1.2.3") }
        << kNotNumber.arg("第2行库存上限", "1.2.3") << 1 << int(VariantInput::Cell::Hi);
    QTest::newRow("lower limit") << QList<VariantRow> { variant("红色", "S码", "001S", "", "5", "-1") }
                                 << "第1行库存下限不能是负数，请重新输入。" << 0 << int(VariantInput::Cell::Low);
    QTest::newRow("barcode at its width")
        << QList<VariantRow> { variant("红色", "S码", "001S", fifty) } << "" << -1 << int(VariantInput::Cell::None);
    QTest::newRow("barcode past its width")
        << QList<VariantRow> { variant("红色", "S码", "001S", fiftyOne) }
        << "第1行的条形码超过50个字符，请缩短款号款式或颜色、尺码的条码，或改用别的条码规则。" << 0
        << int(VariantInput::Cell::Barcode);
    QTest::newRow("code past its width") << QList<VariantRow> { variant("红色", "S码", fiftyOne, "") }
                                         << "第1行的编码超过50个字符，请缩短颜色、尺码的条码。" << 0
                                         << int(VariantInput::Cell::Code);
}

void TstRecordInputs::variantCells()
{
    QFETCH(QList<VariantRow>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, cell);
    const VariantInput::Problem p = VariantInput::check(rows);
    QCOMPARE(p.message, message);
    QCOMPARE(p.row, row);
    QCOMPARE(int(p.cell), cell);
}

// "1.2.3" in a price or a stock limit was stored as 0; now the save stops at the box.
void TstRecordInputs::goodsRefusesMalformedNumbers()
{
    TfrmEditSp editor(dm());
    // The lambda is queued before AddRecord opens the editor, and it runs while the editor is
    // open; the database checks after AddRecord run once it has closed.
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        e->edtCode->setText("A1");
        e->edtName->setText("衬衫");
        e->edtClass->setText("1)男装");
        // Row 0 of the grid gets a colour and a size, so the save has one variant to store.
        e->chooseColor(0, "001)红色");
        e->chooseSize(0, "S)S码");
        // The box lets the digits and points through as typed; the save judges them.
        QTest::keyClicks(e->edtOutPrice, "1.2.3");
        QCOMPARE(e->edtOutPrice->text(), QStringLiteral("1.2.3"));
        // The first save stops at the out price: a warning with the system-warning caption, focus
        // back in the box and its whole text selected so the user can type over it.
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), kNotNumber.arg("出库价", "1.2.3"));
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
        QCOMPARE(e->focusWidget(), e->edtOutPrice);
        QCOMPARE(e->edtOutPrice->selectedText(), QStringLiteral("1.2.3"));

        // With the price fixed, the failure moves to the grid: the lower-limit cell is judged by
        // the same rule and becomes the current cell, row 0.
        e->edtOutPrice->setText("88.5");
        e->strGrid->item(0, TfrmEditSp::ColLow)->setText("1..");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), kNotNumber.arg("第1行库存下限", "1.."));
        QCOMPARE(e->strGrid->currentRow(), 0);
        QCOMPARE(e->strGrid->currentColumn(), int(TfrmEditSp::ColLow));

        // With both values valid the add succeeds, and the message says the editor stays open for
        // the next record.
        e->strGrid->item(0, TfrmEditSp::ColLow)->setText("2.5");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
    });
    editor.AddRecord();
    // Exactly one goods row, so neither refused save wrote a partial record.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpInfo").toInt(), 1);
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SpOutPrice FROM ZlSpInfo WHERE SpCode = 'A1'")),
        Money::fromString("88.5"));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SpLow FROM ZlSpInfo_2 WHERE SpCode = 'A1'")), Money::fromString("2.5"));
}

// A price of 99.999 showed as 100.00 and a save of the unchanged style stored 100.
void TstRecordInputs::editorsKeepStoredPrecision()
{
    // Limits 12.25 and 0.5 and a price with three decimals check that neither the grid nor the
    // price boxes round to two places.
    VariantRow v = variant("红色", "S码", "001S", "B1001S", "12.25", "0.5");
    // These codes tie the row to the colour and size seeded in init.
    v.colorCode = "001";
    v.sizeCode = "S";
    storeStyle("B1", Money::fromString("99.999"), { v });
    TfrmEditSp goods(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        QCOMPARE(e->edtPrices->text(), QStringLiteral("99.999"));
        screenshot(e, "goods-editor-stored");
        QCOMPARE(e->rows().at(0).hi, QStringLiteral("12.25"));
        // Saving unchanged must write the same values back; unlike the add path, this save closes
        // the editor.
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，即将关闭该窗口。"));
    });
    goods.EditRecord("B1");
    // All three price columns are read back, because storeStyle set each of them to 99.999.
    for (const char *column : { "SpPrice", "SpOutPrice", "SpPosPrice" })
        QCOMPARE(Money::fromVariant(dm().scalar(QStringLiteral("SELECT %1 FROM ZlSpInfo WHERE SpCode = 'B1'").arg(column))),
            Money::fromString("99.999"));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SpHi FROM ZlSpInfo_2 WHERE SpCode = 'B1'")), Money::fromString("12.25"));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SpLow FROM ZlSpInfo_2 WHERE SpCode = 'B1'")), Money::fromString("0.5"));

    // The opening balance of an account and a partner's discount the same way.
    const QVariant bank = Catalogues::insert(dm(), Catalogues::bank(),
        { { "BankName", "基本户" }, { "BankCode", "6222" }, { "BankInitMoney", Money::fromString("12345678901.2345").toSql() } });
    // Catalogues::insert returned the new account's key, which EditRecord takes as text below.
    TfrmEditBank account(dm());
    whenModal<TfrmEditBank>([&](TfrmEditBank *e) {
        QCOMPARE(e->edtInitMoney->text(), QStringLiteral("12345678901.2345"));
        screenshot(e, "bank-editor-stored");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，即将关闭该窗口。"));
    });
    account.EditRecord(bank.toString());
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BankInitMoney FROM ZlBank")), Money::fromString("12345678901.2345"));
}

// Each width is the edit's maxLength, expected to equal its column's size; the editor name is
// mapped to a class in editsAsWideAsTheirColumns.
void TstRecordInputs::editsAsWideAsTheirColumns_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("width");
    QTest::newRow("style code") << "goods" << "edtCode" << 50;
    QTest::newRow("goods unit") << "goods" << "cbbDW" << 255;
    QTest::newRow("goods brand") << "goods" << "cbbPinPai" << 50;
    QTest::newRow("goods note") << "goods" << "edtRemark" << 255;
    QTest::newRow("partner name") << "partner" << "edtName" << 50;
    QTest::newRow("partner code") << "partner" << "edtCode" << 50;
    QTest::newRow("partner bank") << "partner" << "edtBank" << 255;
    QTest::newRow("employee phone") << "employee" << "edtPhone" << 50;
    QTest::newRow("keeper") << "warehouse" << "edtCKMan" << 50;
    QTest::newRow("warehouse note") << "warehouse" << "edtNote" << 50;
    QTest::newRow("account note") << "bank" << "edtNote" << 255;
    QTest::newRow("colour name") << "colour" << "edtName" << 50;
    QTest::newRow("fee name") << "fee" << "edtCode" << 255;
}

void TstRecordInputs::editsAsWideAsTheirColumns()
{
    QFETCH(QString, editor);
    QFETCH(QString, edit);
    QFETCH(int, width);
    std::unique_ptr<QWidget> w;
    // Any name not listed falls through to the fee-class editor, so the fee row needs no branch of
    // its own.
    if (editor == "goods")
        w = std::make_unique<TfrmEditSp>(dm());
    else if (editor == "partner")
        w = std::make_unique<TfrmEditCustom>(dm());
    else if (editor == "employee")
        w = std::make_unique<TfrmEditEmployee>(dm());
    else if (editor == "warehouse")
        w = std::make_unique<TfrmEditCKInfo>(dm());
    else if (editor == "bank")
        w = std::make_unique<TfrmEditBank>(dm());
    else if (editor == "colour")
        w = std::make_unique<TfrmEditColor>(dm());
    else
        w = std::make_unique<TfrmEditFeeClass>(dm());
    // Edits are found by object name, so renaming a widget breaks the matching data row.
    auto *box = w->findChild<QLineEdit *>(edit);
    QVERIFY(box);
    QCOMPARE(box->maxLength(), width);
    // 315 wide characters exceed every width in the table and setText cuts them at maxLength; each
    // is one QString unit, so text().size() equals the width exactly.
    box->setText(QString(315, QChar(0x7ea2)));
    QCOMPARE(box->text().size(), width);
}

// A long style code with the barcode rule made barcodes longer than their column.
void TstRecordInputs::longGeneratedBarcodeRefused()
{
    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        // What is typed into the grid is cut at the column: a barcode, and the limits as numbers.
        QAbstractItemDelegate *delegate = e->strGrid->itemDelegate();
        QStyleOptionViewItem option;
        // The grid delegate is asked directly for the editors of row 0's barcode and upper-limit
        // cells; the caller owns the returned widgets, hence the unique_ptr.
        std::unique_ptr<QWidget> barcode(delegate->createEditor(
            e->strGrid->viewport(), option, e->strGrid->model()->index(0, TfrmEditSp::ColBarcode)));
        QCOMPARE(qobject_cast<QLineEdit *>(barcode.get())->maxLength(), 50);
        std::unique_ptr<QWidget> hi(
            delegate->createEditor(e->strGrid->viewport(), option, e->strGrid->model()->index(0, TfrmEditSp::ColHi)));
        QVERIFY(qobject_cast<NumberEdit *>(hi.get()));

        // Under this rule 48 letters plus colour code 001 and size code S give 48 + 3 + 1 = 52
        // characters, two past the column, as the check below confirms.
        e->edtCode->setText(QString(48, QLatin1Char('A')));
        e->edtName->setText("衬衫");
        e->edtClass->setText("1)男装");
        e->cbbSnKj->setCurrentText("款号款式+颜色+尺码");
        e->chooseColor(0, "001)红色");
        e->chooseSize(0, "S)S码");
        QCOMPARE(e->rows().at(0).barcode.size(), 52);
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(),
            QStringLiteral("第1行的条形码超过50个字符，请缩短款号款式或颜色、尺码的条码，或改用别的条码规则。"));
        // The refused save leaves the barcode column as the current cell.
        QCOMPARE(e->strGrid->currentColumn(), int(TfrmEditSp::ColBarcode));
    });
    editor.AddRecord();
    // No goods row exists after the refused save.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpInfo").toInt(), 0);
}

// Class names and the brand, season and unit lists are typed into an input box.
void TstRecordInputs::typedNamesAsWideAsTheirColumns()
{
    const ClassTable &classes = ClassTree::table(QStringLiteral("ZlSpClass"));
    const ClassNode root { 1, 0, QStringLiteral("男装") };
    // 51 wide characters are one past the 50 allowed and are refused with a message; exactly 50
    // then pass.
    m_dialogs->inputs = { QString(51, QChar(0x7ea2)) };
    QVERIFY(!ClassTree::addChild(dm(), classes, root));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("名称最多50个字符，请输入短一些的名称。"));
    m_dialogs->inputs = { QString(50, QChar(0x7ea2)) };
    QVERIFY(ClassTree::addChild(dm(), classes, root));
    // Two rows: the seeded root and the accepted child.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpClass").toInt(), 2);

    const SingleList *brands = SingleList::byType(2);
    // 240 plain letters hit the same 50-character limit, and nothing reaches ZlSpPinPai.
    m_dialogs->inputs = { QString(240, QLatin1Char('x')) };
    QVERIFY(!brands->add(dm()));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("名称最多50个字符，请输入短一些的名称。"));
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpPinPai").toInt(), 0);
}

void TstRecordInputs::pickerBoxesOpenFromTheKeyboard()
{
    // The class box cannot be typed in: F4, Space and Down open the class picker.
    TfrmEditCustom partner(dm());
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        // Each key gets its own whenModal so the picker is seen opening per key; if it does not
        // open, the failure message shows the key code in hex.
        for (const Qt::Key key : { Qt::Key_F4, Qt::Key_Space, Qt::Key_Down }) {
            bool opened = false;
            whenModal<TfrmClassSelect>([&](TfrmClassSelect *) { opened = true; });
            QTest::keyClick(e->edtClass, key);
            QVERIFY2(opened, qPrintable(QString::number(key, 16)));
        }
        screenshot(e, "partner-editor");
        // A letter neither opens the picker nor enters text: the editor is still the active modal
        // and the class box stays empty.
        QTest::keyClick(e->edtClass, Qt::Key_A);
        QCOMPARE(QApplication::activeModalWidget(), e);
        QVERIFY(e->edtClass->text().isEmpty());
    });
    partner.AddRecord();

    // The keeper is typed or picked: F4 and Down open the employee picker, Space is typed.
    TfrmEditCKInfo warehouse(dm());
    whenModal<TfrmEditCKInfo>([&](TfrmEditCKInfo *e) {
        // Space is left out here because this box takes typed text.
        for (const Qt::Key key : { Qt::Key_F4, Qt::Key_Down }) {
            bool opened = false;
            whenModal<TfrmSelectEmp>([&](TfrmSelectEmp *) { opened = true; });
            QTest::keyClick(e->edtCKMan, key);
            QVERIFY2(opened, qPrintable(QString::number(key, 16)));
        }
        // A space typed among letters stays in the text and the warehouse editor stays on top, so
        // Space does not open the employee picker here.
        QTest::keyClicks(e->edtCKMan, "A B");
        QCOMPARE(QApplication::activeModalWidget(), e);
        QCOMPARE(e->edtCKMan->text(), QStringLiteral("A B"));
    });
    warehouse.AddRecord();
}

void TstRecordInputs::enterPressesTheFocusedButton()
{
    TfrmEditFeeClass editor(dm());
    whenModal<TfrmEditFeeClass>([&](TfrmEditFeeClass *e) {
        // In a box Enter moves on.
        e->edtCode->setFocus();
        // Return in an edit only moves focus on and shows no message.
        QTest::keyClick(e->edtCode, Qt::Key_Return);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(e->focusWidget() != e->edtCode);
        // On a button it presses it.
        e->btnSave->setFocus();
        // Return on the focused Save runs the save, which refuses the blank name.
        QTest::keyClick(e->btnSave, Qt::Key_Return);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("类别名称不能为空。"));
        e->btnClose->setFocus();
        // Keypad Enter counts too: on Close it hides the editor.
        QTest::keyClick(e->btnClose, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!e->isVisible());
    });
    editor.AddRecord();
}

QTEST_MAIN(TstRecordInputs)
#include "tst_recordinputs.moc"
