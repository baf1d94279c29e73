/*
 * Qt Test cases for goods styles and their colour/size variants, run once per database backend
 * through the rows added in initTestCase_data. The rule-only tests call Goods functions directly,
 * run on the Sqlite row alone and skip the others. Every other test gets, from init, a fresh
 * TestAccountSet, a RecordingDialogs that records message texts and plays back scripted answers, a
 * current user and colour, size and class catalogues, and cleanup releases them. Editor tests
 * script the modal TfrmEditSp through whenModal callbacks set up before AddRecord or EditRecord,
 * then read the saved ZlSpInfo header and ZlSpInfo_2 variants back with SQL. List and delete tests
 * drive a shown TfrmZlSp page.
 */
#include "appsettings.h"
#include "goods.h"
#include "goodsrows.h"
#include "listmodel.h"
#include "listquery.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "pinyincodes.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "windowtests.h"
#include "tfrmcolorsizematrix.h"
#include "tfrmeditsp.h"
#include "tfrmzlsp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using Goods::VariantRow;
using GoodsTest::row;

using PageTest::clickSave;
using PageTest::column;
using PageTest::selectRow;

// Goods styles, their variants and the goods list, on both backends.
class TstGoods : public QObject
{
    Q_OBJECT
private slots:
    // Each test function runs once per backend row added here, and init asks
    // TestDb::currentBackend which row is running.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    // Rules without a database.
    void codesByRule_data();
    void codesByRule();
    void rowChecks_data();
    void rowChecks();
    void matrixSkipsPresentPairs();

    void newStyleFourVariants_data();
    void newStyleFourVariants();
    void editorChecksInOrder();
    void stoppedStyleAsksFirst();
    void matrixFillsAndGrowsTheGrid();
    void reSaveKeepsEachVariant();
    void swappedRowsKeepTheirVariants();
    void failedSaveStoresNothing();
    void deleteRules();
    void listFiltersAndPinyin();

private:
    // Valid only in database tests: for the rule-only tests init returns before m_set is made, so
    // calling this there would dereference a null pointer.
    Tdm &dm() { return m_set->dm(); }
    // Values bind to the ? placeholders in order, and the single result is read as an int, so SH,
    // SpHi and SpLow can be compared as numbers.
    int count(const QString &sql, const QVariantList &values = {}) { return dm().scalar(sql, values).toInt(); }
    void addCatalogues();
    // The editor filled for a new style of the given rule (no variants yet).
    void fillHeader(TfrmEditSp *e, const QString &code, const QString &rule);
    // Writes a style straight through Goods::insert, without the editor, with barcodes remade
    // under the style+colour+size rule; classId defaults to 1, which is 男装 in the catalogue.
    void storeStyle(const QString &code, const QList<VariantRow> &rows, int classId = 1);

    // Created anew in init for every database test and reset in cleanup, so no stored style
    // carries over between tests or backend rows.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstGoods::init()
{
    // Rule-only tests touch no database, so they return before any account set or dialog recorder
    // is made; on every backend but Sqlite they are skipped so that they run once.
    if (QByteArray(QTest::currentTestFunction()).startsWith("codesByRule")
        || QByteArray(QTest::currentTestFunction()).startsWith("rowChecks")
        || QByteArray(QTest::currentTestFunction()) == "matrixSkipsPresentPairs") {
        if (TestDb::currentBackend() != DbKind::Sqlite)
            QSKIP("no database needed");
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    // m_set->ok() is checked before anything writes to the backend, so an unusable database stops
    // the test here rather than inside a save.
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Set before any save so stored styles carry this name as OperMan, which newStyleFourVariants
    // reads back.
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
    addCatalogues();
}

void TstGoods::cleanup()
{
    // Clearing the user as well leaves no test depending on another's login.
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

void TstGoods::addCatalogues()
{
    // Eight colours coded 001 to 008 and, below, seven sizes coded S to 4X; the large matrix case
    // depends on these counts to reach 8 × 7 = 56 variants.
    const QList<QPair<QString, QString>> colors { { "001", "红色" }, { "002", "黄色" }, { "003", "蓝色" },
        { "004", "黑色" }, { "005", "白色" }, { "006", "灰色" }, { "007", "绿色" }, { "008", "紫色" } };
    for (const auto &[code, name] : colors)
        dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES (?, ?)", { code, name });
    const QList<QPair<QString, QString>> sizes { { "S", "S码" }, { "M", "M码" }, { "L", "L码" }, { "XL", "XL码" },
        { "2X", "2XL码" }, { "3X", "3XL码" }, { "4X", "4XL码" } };
    for (const auto &[code, name] : sizes)
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", { code, name });
    // 男装 (1) with 衬衫 (2) below it, and 女装 (3).
    dm().exec("INSERT INTO ZlSpClass (MainID, ParentID, ClassName) VALUES (1, 0, '男装')");
    // Class 2 sits under class 1, so choosing 男装 in the class tree also lists class-2 styles, as
    // listFiltersAndPinyin counts.
    dm().exec("INSERT INTO ZlSpClass (MainID, ParentID, ClassName) VALUES (2, 1, '衬衫')");
    dm().exec("INSERT INTO ZlSpClass (MainID, ParentID, ClassName) VALUES (3, 0, '女装')");
}

void TstGoods::fillHeader(TfrmEditSp *e, const QString &code, const QString &rule)
{
    // Fills every header field the editor checks before it looks at the grid; the class text uses
    // the "id)name" form, so "2)衬衫" is stored as ClassID 2.
    e->edtCode->setText(code);
    e->edtName->setText(QStringLiteral("纯棉衬衫"));
    e->edtClass->setText(QStringLiteral("2)衬衫"));
    e->cbbSnKj->setCurrentText(rule);
    // Only the POS price is set; SpPrice stays blank and is read back as 0.
    e->edtPosPrice->setText(QStringLiteral("199.5"));
}

void TstGoods::storeStyle(const QString &code, const QList<VariantRow> &rows, int classId)
{
    Goods::Style s;
    s.code = code;
    s.name = QStringLiteral("款") + code;
    // The pinyin code is derived from the name, as the editor does, so stored styles look like
    // ones typed in.
    s.imCode = PinyinCodes::of(s.name);
    s.state = QStringLiteral("启用");
    // Rule text and the rule given to remakeCodes agree, so barcodes follow style + colour code +
    // size code: style W1 with 001 and S gives W1001S.
    s.rule = QStringLiteral("款号款式+颜色+尺码");
    s.classId = classId;
    // rows is const, so codes are remade on a copy.
    QList<VariantRow> coded = rows;
    Goods::remakeCodes(coded, Goods::BarcodeRule::StyleColorSize, code);
    Goods::insert(dm(), s, coded, QDateTime::currentDateTime());
}

void TstGoods::codesByRule_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("oldBarcode");
    QTest::addColumn<QString>("myCode");
    QTest::addColumn<QString>("barcode");
    // For the colour-first rule myCode is colour code then size code, else size then colour; the
    // barcode puts the style first: A001 + 002009 = A001002009.
    QTest::newRow("style+colour+size") << "款号款式+颜色+尺码" << "A001" << "" << "002009" << "A001002009";
    QTest::newRow("style+size+colour") << "款号款式+尺码+颜色" << "A001" << "" << "009002" << "A001009002";
    QTest::newRow("none empties the barcode") << "无" << "A001" << "X1" << "002009" << "";
    // A style of only a space leaves the earlier barcode X1 in place, while the none and unknown
    // rules empty it.
    QTest::newRow("blank style keeps the barcode") << "款号款式+颜色+尺码" << " " << "X1" << "002009" << "X1";
    QTest::newRow("unknown rule counts as none") << "其它" << "A001" << "X1" << "002009" << "";
}

void TstGoods::codesByRule()
{
    QFETCH(QString, rule);
    QFETCH(QString, style);
    QFETCH(QString, oldBarcode);
    VariantRow r = row("黄色", "002", "XL码", "009");
    // Seeding the barcode shows whether makeCodes keeps or clears what was there before.
    r.barcode = oldBarcode;
    Goods::makeCodes(r, Goods::ruleOf(rule), style);
    QTEST(r.myCode, "myCode");
    QTEST(r.barcode, "barcode");
}

void TstGoods::rowChecks_data()
{
    QTest::addColumn<QList<VariantRow>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    // row is -1 for messages about the whole grid and the zero-based index for per-row messages,
    // whose text counts from 1: index 2 is 第3行.
    const VariantRow rs = row("红色", "1", "S码", "S"), blank;
    VariantRow colourOnly = row("红色", "1", "", ""), sizeOnly = row("", "", "M码", "M");
    // When no row has a colour at all, the message is about the grid; once some row has one, the
    // first incomplete row is named.
    QTest::newRow("no colour") << QList<VariantRow> { sizeOnly } << "颜色不能为空，请在表格中选择该商品该有的颜色。" << -1;
    QTest::newRow("no size") << QList<VariantRow> { colourOnly } << "尺码不能为空，请在表格中选择该商品该有的尺码。" << -1;
    // Rows are checked in order, so index 2, which lacks a size, is reported before index 3, which
    // lacks a colour.
    QTest::newRow("colour without size names its row")
        << QList<VariantRow> { rs, blank, colourOnly, sizeOnly } << "第3行的尺码不能为空，请选择。" << 2;
    QTest::newRow("size without colour") << QList<VariantRow> { rs, sizeOnly } << "第2行的颜色不能为空，请选择。" << 1;
    // The later row of a repeated pair is reported and names the earlier one; blank rows still
    // count in the numbering.
    QTest::newRow("same pair twice") << QList<VariantRow> { rs, blank, rs } << "第3行与第1行的颜色尺码相同，请修改。" << 2;
    // A clean grid gives an empty message and row -1.
    QTest::newRow("blank rows between are skipped")
        << QList<VariantRow> { rs, blank, blank, row("黄色", "2", "S码", "S") } << "" << -1;
}

void TstGoods::rowChecks()
{
    QFETCH(QList<VariantRow>, rows);
    const Goods::RowProblem p = Goods::checkRows(rows);
    QTEST(p.message, "message");
    QTEST(p.row, "row");
}

void TstGoods::matrixSkipsPresentPairs()
{
    const QList<VariantRow> present { row("红色", "001", "M码", "M") };
    // Colours are the outer loop and sizes the inner, so of four pairs red M is skipped and the
    // rest come out red S, yellow S, yellow M; under the size-first rule red S becomes B7 + S +
    // 001 = B7S001.
    const QList<VariantRow> added = Goods::combine(present, { { "001", "红色" }, { "002", "黄色" } },
        { { "S", "S码" }, { "M", "M码" } }, Goods::BarcodeRule::StyleSizeColor, "B7");
    QStringList got;
    for (const VariantRow &r : added)
        got << r.color + r.size + "=" + r.barcode;
    QCOMPARE(got, QStringList({ "红色S码=B7S001", "黄色S码=B7S002", "黄色M码=B7M002" }));
}

void TstGoods::newStyleFourVariants_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("expected"); // colour size code barcode, in SH order
    // With the style+colour+size rule the barcode is A001 + colour code + size code; with 无 it
    // stays empty, so those strings end in a space.
    QTest::newRow("style+colour+size") << "款号款式+颜色+尺码"
                                       << QStringList { "1 红色 S码 001S A001001S", "2 红色 M码 001M A001001M",
                                              "3 黄色 S码 002S A001002S", "4 黄色 M码 002M A001002M" };
    QTest::newRow("none") << "无"
                          << QStringList { "1 红色 S码 001S ", "2 红色 M码 001M ", "3 黄色 S码 002S ",
                                 "4 黄色 M码 002M " };
}

void TstGoods::newStyleFourVariants()
{
    QFETCH(QString, rule);
    TfrmEditSp editor(dm());
    // Set up before AddRecord, which shows the editor; the callback fills it as a user would and
    // saves.
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        fillHeader(e, "A001", rule);
        // Row by row through the cell lists; row 3 is left empty.
        e->chooseColor(0, "001)红色");
        e->chooseSize(0, "S)S码");
        e->chooseColor(1, "001)红色");
        e->chooseSize(1, "M)M码");
        // Grid index 2 is left blank, yet the stored SH still runs 1 to 4, so blank rows take no
        // number.
        e->chooseColor(3, "002)黄色");
        e->chooseSize(3, "S)S码");
        e->chooseColor(4, "002)黄色");
        e->chooseSize(4, "M)M码");
        clickSave(e);
    });
    editor.AddRecord();
    // A save in add mode gives the keep-entering message, and savedCode reports the style written.
    QCOMPARE(m_dialogs->texts(), QStringList { "保存成功，可继续录入下笔记录。" });
    QCOMPARE(editor.savedCode(), QString("A001"));

    QSqlQuery q = dm().exec("SELECT SH, SpColor, SpSize, MyCode, SpSn, ColorCode, SizeCode FROM ZlSpInfo_2 "
                            "WHERE SpCode = 'A001' ORDER BY SH");
    QStringList got;
    // SH, colour, size, MyCode and the barcode column SpSn, joined by spaces in the form the data
    // rows expect.
    while (q.next())
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    QTEST(got, "expected");
    QSqlQuery s = dm().exec("SELECT SpName, IMCode, ClassID, SpSnKj, SpPosPrice, SpPrice, OperMan, SpState "
                            "FROM ZlSpInfo WHERE SpCode = 'A001'");
    QVERIFY(s.next());
    QCOMPARE(s.value(0).toString(), QString("纯棉衬衫"));
    // The initials of the name 纯棉衬衫 set by fillHeader.
    QCOMPARE(s.value(1).toString(), QString("CMCS"));
    // Taken from the "2)衬衫" class text.
    QCOMPARE(s.value(2).toInt(), 2);
    QCOMPARE(s.value(3).toString(), rule);
    QCOMPARE(Money::fromVariant(s.value(4)).toString(), QString("199.5"));
    QCOMPARE(Money::fromVariant(s.value(5)).toString(), QString("0"));
    // The user set in init.
    QCOMPARE(s.value(6).toString(), QString("张三"));
    QCOMPARE(s.value(7).toString(), QString("启用"));
}

void TstGoods::editorChecksInOrder()
{
    // A001 is already stored so the uniqueness step later has a code to clash with.
    storeStyle("A001", { row("红色", "001", "S码", "S") });
    struct Step
    {
        std::function<void(TfrmEditSp *)> change;
        QString message;
    };
    // Each step mends what the previous message asked for.
    const QList<Step> steps {
        { [](TfrmEditSp *) {}, "款号款式 不能为空。" },
        { [](TfrmEditSp *e) { e->edtCode->setText("A001"); }, "商品名称不能为空。" },
        { [](TfrmEditSp *e) { e->edtName->setText("衬衫"); },
            "该商品所属分类不能为空，请点分类框右边的小按钮选择或新增分类。" },
        { [](TfrmEditSp *e) { e->edtClass->setText("1)男装"); },
            "注：款号款式具有唯一性，不能重复。系统已存在了相同的款号款式，重新录入。" },
        { [](TfrmEditSp *e) { e->edtCode->setText("A002"); }, "颜色不能为空，请在表格中选择该商品该有的颜色。" },
        { [](TfrmEditSp *e) { e->chooseColor(0, "001)红色"); }, "尺码不能为空，请在表格中选择该商品该有的尺码。" },
        { [](TfrmEditSp *e) {
             // Index 0 is now complete, while index 2 has a size and no colour, which makes it the
             // first incomplete row, 第3行.
             e->chooseSize(0, "S)S码");
             e->chooseSize(2, "M)M码");
         },
            "第3行的颜色不能为空，请选择。" },
        { [](TfrmEditSp *e) { e->chooseColor(2, "002)黄色"); }, "保存成功，可继续录入下笔记录。" },
    };
    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        // All steps run in one editor session; the recorder is cleared each time so lastText
        // belongs to this save.
        for (const Step &s : steps) {
            m_dialogs->clear();
            s.change(e);
            clickSave(e);
            QCOMPARE(m_dialogs->lastText(), s.message);
        }
        // Blank prices were stored as 0, and the editor is ready for the next style.
        QVERIFY(e->edtCode->text().isEmpty());
    });
    editor.AddRecord();
    // Only grid indexes 0 and 2 were filled, so A002 gets two variants.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'A002'"), 2);
}

void TstGoods::stoppedStyleAsksFirst()
{
    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        fillHeader(e, "B100", "无");
        // Choosing the stopped state makes save ask before writing anything.
        e->cbbState->setCurrentText("停用");
        e->chooseColor(0, "001)红色");
        e->chooseSize(0, "S)S码");
        // The scripted No to that question.
        m_dialogs->answers = { false };
        clickSave(e);
        QCOMPARE(m_dialogs->texts(), QStringList { "停用后将不能在出入库单据中使用本商品资料，继续吗？" });
        // After No the editor stays open, and the count below shows nothing was written.
        QVERIFY(e->isVisible());
    });
    editor.AddRecord();
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo"), 0);
}

void TstGoods::matrixFillsAndGrowsTheGrid()
{
    // Five colours by six sizes in one step, after one row entered by hand.
    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        fillHeader(e, "M5", "款号款式+颜色+尺码");
        e->chooseColor(0, "001)红色");
        e->chooseSize(0, "S)S码");
        // Set up before the button click, which opens the matrix dialog on top of the editor.
        whenModal<TfrmColorSizeMatrix>([](TfrmColorSizeMatrix *m) {
            // 5 colours × 6 sizes = 30 pairs; red S is already in the grid, so 29 are added and 30
            // filled rows result.
            m->tick({ "红色", "黄色", "蓝色", "黑色", "白色" }, { "S码", "M码", "L码", "XL码", "2XL码", "3XL码" });
            screenshot(m, "goods-matrix");
            QTest::keyClick(m, Qt::Key_Return);
        });
        QTest::mouseClick(e->btnMatrix, Qt::LeftButton);
        // The hand-entered red S stays first and the matrix fills below it, colour by colour and
        // size by size, skipping the present pair: index 29 is white 3XL, M5 + 005 + 3X.
        QCOMPARE(e->rows().at(0).color + e->rows().at(0).size, QString("红色S码"));
        QCOMPARE(e->rows().at(1).color + e->rows().at(1).size, QString("红色M码"));
        QCOMPARE(e->rows().at(29).barcode, QString("M5005" "3X"));
        // A new style code takes effect on the barcodes when the rule is chosen again.
        e->edtCode->setText("M6");
        // Changing the code alone leaves the barcodes alone; activating the rule combo again
        // remakes them.
        QCOMPARE(e->rows().at(0).barcode, QString("M5001S"));
        emit e->cbbSnKj->activated(e->cbbSnKj->currentIndex());
        QCOMPARE(e->rows().at(0).barcode, QString("M6001S"));
        // Put back to M5 and remade, so the saved barcodes belong to the style being saved.
        e->edtCode->setText("M5");
        emit e->cbbSnKj->activated(e->cbbSnKj->currentIndex());
        QVERIFY(e->rows().at(30).isBlank());
        screenshot(e, "goods-editor");
        clickSave(e);
    });
    editor.AddRecord();
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'M5'"), 30);
    // Black (004) in XL under style+colour+size: M5 + 004 + XL.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'M5' AND SpSn = 'M5004XL'"), 1);

    // Eight colours by seven sizes outgrow the 49 rows the grid starts with.
    TfrmEditSp big(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        fillHeader(e, "M8", "款号款式+尺码+颜色");
        QCOMPARE(e->strGrid->rowCount(), TfrmEditSp::InitialRows);
        // Returns how many rows were added; the grid grows past InitialRows to hold them.
        const int added = e->addCombinations(
            { { "001", "红色" }, { "002", "黄色" }, { "003", "蓝色" }, { "004", "黑色" }, { "005", "白色" },
                { "006", "灰色" }, { "007", "绿色" }, { "008", "紫色" } },
            { { "S", "S码" }, { "M", "M码" }, { "L", "L码" }, { "XL", "XL码" }, { "2X", "2XL码" }, { "3X", "3XL码" },
                { "4X", "4XL码" } });
        QCOMPARE(added, 56);
        QVERIFY(e->strGrid->rowCount() > 56);
        clickSave(e);
    });
    big.AddRecord();
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'M8'"), 56);
    // 56 rows with a highest SH of 56, so the numbering has no gaps.
    QCOMPARE(count("SELECT MAX(SH) FROM ZlSpInfo_2 WHERE SpCode = 'M8'"), 56);
    // The last pair, purple 4XL, under the size-first rule: M8 + 4X + 008.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'M8' AND SpSn = 'M84X008'"), 1);
}

void TstGoods::reSaveKeepsEachVariant()
{
    storeStyle("C1", { row("红色", "001", "S码", "S"), row("红色", "001", "M码", "M"), row("黄色", "002", "S码", "S") });
    // Stored out of grid order: loading goes by SH.
    dm().exec("UPDATE ZlSpInfo_2 SET SH = 9 WHERE SpCode = 'C1' AND SpSize = 'S码' AND SpColor = '红色'");
    // Reads the stored SH of one colour/size pair of C1.
    const auto sh = [this](const QString &color, const QString &size) {
        return count("SELECT SH FROM ZlSpInfo_2 WHERE SpCode = 'C1' AND SpColor = ? AND SpSize = ?", { color, size });
    };

    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        // Loaded by SH: red M (2), yellow S (3), red S (9).
        const QList<VariantRow> loaded = e->rows();
        QCOMPARE(loaded.at(0).color + loaded.at(0).size, QString("红色M码"));
        QCOMPARE(loaded.at(2).color + loaded.at(2).size, QString("红色S码"));
        // Each row keeps its stored SH, which the save uses to match it to its variant.
        QCOMPARE(loaded.at(2).sh, 9);
        // Type over a barcode, clear the yellow row, add a new pair below.
        e->strGrid->item(0, TfrmEditSp::ColBarcode)->setText("SPECIAL");
        e->strGrid->item(0, TfrmEditSp::ColHi)->setText("50");
        // Emptying colour, size and code blanks the yellow row in the grid.
        for (int c : { TfrmEditSp::ColColor, TfrmEditSp::ColSize, TfrmEditSp::ColCode })
            e->strGrid->item(1, c)->setText("");
        e->chooseColor(3, "003)蓝色");
        e->chooseSize(3, "L)L码");
        clickSave(e);
        // Saving an existing style gives the closing message, not the keep-entering one.
        QCOMPARE(m_dialogs->lastText(), QString("保存成功，即将关闭该窗口。"));
    });
    editor.EditRecord("C1");
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'C1'"), 4);
    QCOMPARE(sh("红色", "M码"), 2);
    QCOMPARE(sh("红色", "S码"), 9);
    QCOMPARE(sh("黄色", "S码"), 3); // cleared row: the variant stays
    // The new pair takes one past the highest stored SH, 9 + 1 = 10, not its grid position.
    QCOMPARE(sh("蓝色", "L码"), 10);
    QCOMPARE(dm().scalar("SELECT SpSn FROM ZlSpInfo_2 WHERE SpCode = 'C1' AND SH = 2").toString(), QString("SPECIAL"));
    QCOMPARE(count("SELECT SpHi FROM ZlSpInfo_2 WHERE SpCode = 'C1' AND SH = 2"), 50);

    // A cleared pair entered again in a new row takes its stored variant over instead
    // of a second one.
    TfrmEditSp again(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        // Loaded again by SH: red M, yellow S, red S, blue L, so index 1 is yellow S.
        QCOMPARE(e->rows().at(1).color + e->rows().at(1).size, QString("黄色S码"));
        for (int c : { TfrmEditSp::ColColor, TfrmEditSp::ColSize, TfrmEditSp::ColCode })
            e->strGrid->item(1, c)->setText("");
        e->chooseColor(6, "002)黄色");
        e->chooseSize(6, "S)S码");
        // SpLow is set on the row that re-enters yellow S.
        e->strGrid->item(6, TfrmEditSp::ColLow)->setText("3");
        clickSave(e);
    });
    again.EditRecord("C1");
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'C1'"), 4);
    // SH 3 is still yellow S and now holds the low value typed on the new row, and no fifth
    // variant was added.
    QCOMPARE(count("SELECT SpLow FROM ZlSpInfo_2 WHERE SpCode = 'C1' AND SH = 3"), 3);
}

// Sizes entered in the wrong rows and put right: each row keeps its SH, and a new row
// may name a pair another row gives up in the same save.
void TstGoods::swappedRowsKeepTheirVariants()
{
    storeStyle("W1", { row("红色", "001", "S码", "S"), row("红色", "001", "M码", "M") });
    TfrmEditSp editor(dm());
    whenModal<TfrmEditSp>([&](TfrmEditSp *e) {
        // Row 0 takes the M that row 1 gives up, row 1 moves on to L, and new row 2 takes the S
        // row 0 gave up.
        e->chooseSize(0, "M)M码");
        e->chooseSize(1, "L)L码");
        e->chooseColor(2, "001)红色");
        e->chooseSize(2, "S)S码");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QString("保存成功，即将关闭该窗口。"));
    });
    editor.EditRecord("W1");
    QSqlQuery q = dm().exec("SELECT SH, SpSize, SpSn FROM ZlSpInfo_2 WHERE SpCode = 'W1' ORDER BY SH");
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
    // Barcodes follow each row's new size, and the new row gets SH 3, one past the highest.
    QCOMPARE(got, QStringList({ "1 M码 W1001M", "2 L码 W1001L", "3 S码 W1001S" }));
}

void TstGoods::failedSaveStoresNothing()
{
    // A variant the database refuses (the same pair twice) rolls the style back too.
    Goods::Style s;
    s.code = "F1";
    s.name = "坏款";
    s.state = "启用";
    s.rule = "无";
    QList<VariantRow> rows { row("红色", "001", "S码", "S"), row("红色", "001", "S码", "S") };
    // Under the none rule both barcodes are empty, so what the database refuses is the repeated
    // pair, not a barcode.
    Goods::remakeCodes(rows, Goods::BarcodeRule::None, "F1");
    QVERIFY_THROWS_EXCEPTION(DbError, Goods::insert(dm(), s, rows, QDateTime::currentDateTime()));
    // The header written before the refused variant is gone as well.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode = 'F1'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'F1'"), 0);
}

void TstGoods::deleteRules()
{
    storeStyle("D1", { row("红色", "001", "S码", "S"), row("黄色", "002", "S码", "S") });
    storeStyle("D2", { row("红色", "001", "S码", "S") });
    // Owned here and deleted at the end of the test.
    auto *page = new TfrmZlSp(dm());
    page->resize(1200, 700);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    LtGrid *grid = page->grid();
    // One row per stored style, D1 and D2.
    QCOMPARE(grid->rowCount(), 2);

    // Every line table counts, transfers and POS tickets included.
    for (const char *table : { "CKJH_2", "KCPD_2", "CKDB_2", "SXPOS_2" }) {
        const bool numbered = QString(table) != "SXPOS_2"; // POS lines have no row number
        // A line for red S of D1 in one table at a time.
        dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, SpCode, SpColor, SpSize%2) VALUES ('B1', 'D1', '红色', 'S码'%3)")
                      .arg(table, numbered ? ", SH" : "", numbered ? ", 1" : ""));
        m_dialogs->clear();
        // Deleting the style is refused while any of its variants is used.
        grid->setCurrentRow(0);
        page->DelRecord();
        QCOMPARE(m_dialogs->texts(),
            QStringList { "该款号已有其它颜色尺码的商品在出入库单据中使用，请在下面表格中右键删除具体颜色尺码的商品。" });
        // The used variant cannot go; the other one can, after the question.
        page->DBGridEh1->setCurrentRow(0);
        QCOMPARE(page->DBGridEh1->currentValue("SpColor").toString(), QString("红色"));
        m_dialogs->clear();
        page->N17Click();
        QCOMPARE(m_dialogs->texts(), QStringList { "该颜色尺码的商品已经在出入库单据中使用，不能删除。" });
        // Emptied so the next pass shows that its own table alone is enough to refuse.
        dm().exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'D1'"), 2);
    // Row 1 is yellow S, which no bill uses, so it can go after a Yes.
    page->DBGridEh1->setCurrentRow(1);
    m_dialogs->clear();
    m_dialogs->answers = { true };
    page->N17Click();
    QCOMPARE(m_dialogs->texts(), QStringList { "是否真的要删除当前选中颜色尺码的商品。" });
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'D1'"), 1);
    // The variant grid drops the deleted row at once.
    QCOMPARE(page->DBGridEh1->rowCount(), 1);

    // Deleting the style takes its variants with it; No keeps everything.
    grid->setCurrentRow(0);
    m_dialogs->clear();
    // With no Yes scripted, the question is asked and nothing is deleted.
    page->DelRecord();
    QCOMPARE(m_dialogs->texts(), QStringList { "是否真的要删除当前选中的商品资料。" });
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo"), 2);
    m_dialogs->answers = { true };
    page->DelRecord();
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode = 'D1'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'D1'"), 0);
    // The list refreshes after the delete, leaving D2 current, and the variant grid follows it.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(page->DBGridEh1->value(0, "SpCode").toString(), QString("D2"));
    delete page;
}

void TstGoods::listFiltersAndPinyin()
{
    // More styles than the old 50-row cut, in three classes.
    for (int i = 1; i <= 60; ++i)
        storeStyle(QStringLiteral("S%1").arg(i, 3, 10, QChar('0')), { row("红色", "001", "S码", "S") }, i <= 40 ? 2 : i <= 50 ? 1 : 3);
    // A wrong code and a new name, so only a recomputed code can give HSWT below.
    dm().exec("UPDATE ZlSpInfo SET IMCode = 'X', SpName = '红色外套' WHERE SpCode = 'S001'");
    auto *page = new TfrmZlSp(dm());
    page->resize(1200, 700);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    LtGrid *grid = page->grid();
    // Every row of the filter, not only those read so far.
    const auto listed = [grid] {
        // The grid holds only the rows fetched so far; fetching all makes rowCount the filter's
        // full size.
        grid->listModel()->fetchAll();
        return grid->rowCount();
    };
    // The list starts with the first chunk only, though 60 rows match.
    QCOMPARE(grid->rowCount(), ListModel::FirstChunk);
    QCOMPARE(listed(), 60);
    QCOMPARE(grid->value(0, "SpCode").toString(), QString("S001"));
    screenshot(page, "goods-list");
    // Each stored style has one variant, so the variant grid shows one row.
    QCOMPARE(page->DBGridEh1->rowCount(), 1);

    // 男装 holds its own ten styles and the forty shirts below it.
    QTreeWidgetItem *men = page->tvClass->topLevelItem(0)->child(0);
    QCOMPARE(men->text(0), QString("男装"));
    page->tvClass->setCurrentItem(men);
    QCOMPARE(listed(), 50);
    page->tvClass->setCurrentItem(men->child(0));
    QCOMPARE(listed(), 40);

    // The pinyin batch works on the list as filtered.
    page->tvClass->setCurrentItem(page->tvClass->topLevelItem(0));
    m_dialogs->clear();
    page->BitBtn1Click();
    QCOMPARE(m_dialogs->texts(), QStringList { "生成拼音简码成功。" });
    // Recomputed from the name 红色外套, replacing the X set above.
    QCOMPARE(dm().scalar("SELECT IMCode FROM ZlSpInfo WHERE SpCode = 'S001'").toString(), QString("HSWT"));
    delete page;
}

QTEST_MAIN(TstGoods)
#include "tst_goods.moc"
