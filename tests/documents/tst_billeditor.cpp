/*
 * Drives the bill editor windows the way a user does. init gives each test a new TestAccountSet
 * with the shop catalogue and default settings. Each test opens an editor through
 * BillEditors::create and acts on it with clicks, keys, barcode entry and modal pickers answered
 * by whenModal handlers. It then checks cells, totals, the dialog texts RecordingDialogs records,
 * and what BillStore reads back. Every test registers its modal handler before the click that
 * opens the dialog. initTestCase_data makes every test run once per backend row.
 */
#include "billeditors.h"
#include "billfixtures.h"
#include "editorcells.h"
#include "billgrid.h"
#include "billstore.h"
#include "pagetesthelpers.h"
#include "posting.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmmutilinput.h"
#include "tfrmpricedbills.h"
#include "tfrmposselectsp.h"
#include "tfrmselectcustom.h"
#include "ltgrid.h"
#include "tfrmbasemanager.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <memory>

// Lets BillKind serve as a QTest data column.
Q_DECLARE_METATYPE(BillKind)

using namespace EditorCells;

namespace {

using Editor = std::unique_ptr<TfrmBaseBillInput>;

// The cell editor the grid has open.
QLineEdit *openEditor(QTableWidget *grid)
{
    // The grid's open cell editor is a QLineEdit below its viewport. The first visible one is
    // returned, and nullptr when no cell is being edited.
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

class TstBillEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void keyboardPath();
    void buttonsBeforeSave();
    void saveFlow_data();
    void saveFlow();
    void incompleteLinesRefused_data();
    void incompleteLinesRefused();
    void duplicateVariantRefused();
    void scanning();
    void scanLookup();
    void partnerDiscount_data();
    void partnerDiscount();
    void discountAmountOnEveryKind_data();
    void discountAmountOnEveryKind();
    void auditFailureLeavesBillSaved();
    void rightsDenyAudit();
    void longBillGrowsGrid();
    void editAndViewModes();

private:
    Tdm &dm() { return m_set->dm(); }
    // A new bill of the kind with employee, warehouse and (priced kinds) partner chosen.
    Editor newBill(BillKind kind, bool withPartner = true);
    void pickVariants(TfrmBaseBillInput *w, const QString &style, const QList<int> &rows, const QString &qty = {});
    bool isAudited(BillKind kind, const QString &code) { return BillStore::isAudited(dm(), kind, code); }

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstBillEditor::init()
{
    // Each test starts from a new account set, so bills saved in one test never affect another.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Defaults: warehouse 总仓, saving without auditing, no print prompt after saving, employee 张三.
    // Tests that need other values change them before opening an editor.
    m_set->settings().defaultCK = QStringLiteral("总仓");
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    BillFixtures::addShopGoods(dm());
    m_set->settings().defaultEmp = QStringLiteral("张三");
}

void TstBillEditor::cleanup()
{
    // The dialog recorder is released before the account set.
    m_dialogs.reset();
    m_set.reset();
}

Editor TstBillEditor::newBill(BillKind kind, bool withPartner)
{
    // AddRecord starts a new bill; a failure stops the whole run with qFatal.
    Editor w(BillEditors::create(dm(), kind, nullptr));
    if (!w->AddRecord())
        qFatal("no new bill");
    w->show();
    // For partnered kinds, the customer picker is answered with P02, whose discount is NULL.
    if (withPartner && w->kind().partnered) {
        whenModal<TfrmSelectCustom>([](TfrmSelectCustom *picker) {
            selectRow(picker->grid(), QStringLiteral("CusCode"), QStringLiteral("P02"));
            picker->btnSelect->click();
        });
        w->btnSelectCustom->click();
    }
    return w;
}

// The editor argument is unused. The handler selects the style, ticks each listed variant row in
// column 0, and writes qty into column 8 when one is given.
void TstBillEditor::pickVariants(TfrmBaseBillInput *, const QString &style, const QList<int> &rows, const QString &qty)
{
    whenModal<TfrmMutilInput>([style, rows, qty](TfrmMutilInput *picker) {
        selectRow(picker->grid(), QStringLiteral("SpCode"), style);
        QAbstractItemModel *variants = picker->variantModel();
        for (int r : rows) {
            variants->setData(variants->index(r, 0), Qt::Checked, Qt::CheckStateRole);
            if (!qty.isEmpty())
                variants->setData(variants->index(r, 8), qty, Qt::EditRole);
        }
        picker->btnSelect->click();
    });
}

// Enter in the goods column opens the picker, then walks 6 → 7 → 8 → 11 → next row;
// on the last row it presses Save.
void TstBillEditor::keyboardPath()
{
    // No partner is chosen, so the save Enter triggers at the end stops at the customer check.
    Editor w = newBill(BillKind::SXCH, false);
    BillGrid *grid = w->strGrid;
    grid->moveTo(0, 1);
    pickVariants(w.get(), QStringLiteral("A001"), { 0, 1 });
    // Enter on the goods column opens the picker. Variants 0 and 1 fill rows 0 and 1 at the sale
    // price with discount 1, and the cursor moves to column 6.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("A001"));
    QCOMPARE(cell(w.get(), 1, 4), QStringLiteral("L"));
    QCOMPARE(cell(w.get(), 0, 8), QStringLiteral("100.00")); // the sale price
    QCOMPARE(cell(w.get(), 0, 9), QStringLiteral("1"));
    QCOMPARE(grid->currentColumn(), 6);

    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 7);
    // The cell editor takes digits only; Enter keeps what was typed and moves on.
    auto *editor = openEditor(grid);
    QVERIFY(editor);
    editor->clear();
    // The x is dropped, so 3 becomes 3.00. The amount is 3 × 100 = 300, and the totals are 3 + 1 =
    // 4 and 300 + 100 = 400.
    QTest::keyClicks(editor, QStringLiteral("3x"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(cell(w.get(), 0, 7), QStringLiteral("3.00"));
    QCOMPARE(grid->currentColumn(), 8);
    QCOMPARE(cell(w.get(), 0, 11), QStringLiteral("300.00"));
    QCOMPARE(w->edtQty->text(), QStringLiteral("4.00"));
    QCOMPARE(w->edtMoney->text(), QStringLiteral("400.00"));

    QVERIFY(openEditor(grid));
    QTest::keyClick(openEditor(grid), Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 11);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    // Other columns keep the cell.
    grid->setCurrentCell(1, 9);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 9);

    // The last row: Enter saves (and the check of the customer stops it).
    grid->setCurrentCell(grid->rowCount() - 1, 11);
    m_dialogs->clear();
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(m_dialogs->texts(), QStringList { QStringLiteral("请选择销售出库客户。") });
}

void TstBillEditor::buttonsBeforeSave()
{
    Editor w = newBill(BillKind::CKJH);
    QCOMPARE(w->lbTitle->text(), QStringLiteral("采购进货单"));
    QCOMPARE(w->windowTitle(), QStringLiteral("新建采购入库单"));
    QVERIFY(!w->btnAdd->isEnabled());
    // Audit and print are both refused while the bill is unsaved, each with its own message.
    w->btnSh->click();
    w->btnPrint->click();
    QCOMPARE(m_dialogs->texts(),
        (QStringList { QStringLiteral("单据未保存或已审核，不能执行此操作。"),
            QStringLiteral("不能执行打印，系统找不到该单据，请保存本单据再执行打印。") }));
    // Only the receipt hands its lines over to label printing.
    QVERIFY(!w->btnPrintBarCode->isHidden());
    QVERIFY(w->btnPrintBarCode->isEnabled());
    Editor sale = newBill(BillKind::SXCH);
    QVERIFY(sale->btnPrintBarCode->isHidden());
}

void TstBillEditor::saveFlow_data()
{
    QTest::addColumn<int>("saveAndSh");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("audited");
    // Columns: the saveAndSh setting, the answer to the audit question, the expected dialog texts,
    // and whether the bill ends up audited.
    QTest::newRow("draft, not audited") << 0 << false
                                        << QStringList { "单据信息已成功存入草稿，审核后单据正式生效，是否审核？" } << false;
    QTest::newRow("draft, then audited")
        << 0 << true
        << QStringList { "单据信息已成功存入草稿，审核后单据正式生效，是否审核？", "单据信息已审核入账成功。" } << true;
    QTest::newRow("saved and audited") << 1 << false << QStringList { "单据信息已保存并审核入账成功。" } << true;
}

void TstBillEditor::saveFlow()
{
    QFETCH(int, saveAndSh);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, audited);
    m_set->settings().saveAndSh = saveAndSh;
    Editor w = newBill(BillKind::CKJH);
    // Scanning 6901 and typing 10 at purchase price 50 gives 500; minus 12.5 discount, 487.50 is
    // due.
    w->edtSn->setText(QStringLiteral("6901"));
    w->edtSnEnter();
    type(w.get(), 0, 7, QStringLiteral("10"));
    w->edtYhMoney->setText(QStringLiteral("12.5"));
    QCOMPARE(w->edtGetPay->text(), QStringLiteral("487.50"));
    // The queued answer is used only when the audit question is asked, which happens only for
    // draft rows.
    m_dialogs->answers << answer;
    const QString shown = w->edtCode->text();
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts(), messages);
    const QString code = w->edtCode->text();
    // The code shown before saving is the one stored.
    QCOMPARE(code, shown);
    QVERIFY(BillStore::exists(dm(), BillKind::CKJH, code));
    QCOMPARE(isAudited(BillKind::CKJH, code), audited);
    const std::optional<Bill> stored = BillStore::load(dm(), BillKind::CKJH, code);
    QCOMPARE(stored->header.notGetMoney, Money::fromString("12.5"));
    // The partner's address and the warehouse name are stored with the header, filled from the
    // chosen records.
    QCOMPARE(stored->header.unitCode, QStringLiteral("P02"));
    QCOMPARE(stored->header.unitAddr, QStringLiteral("北京路1号"));
    QCOMPARE(stored->header.ckName, QStringLiteral("总仓"));

    // Saved: the grid and Save are off, 开单 is on.
    QVERIFY(!w->btnSave->isEnabled());
    QVERIFY(!w->strGrid->isEnabled());
    QVERIFY(w->btnAdd->isEnabled());
    m_dialogs->clear();
    // An audited bill refuses a second audit; a draft is audited now.
    w->btnShClick();
    if (audited)
        QCOMPARE(m_dialogs->texts(), QStringList { "单据未保存或已审核，不能执行此操作。" });
    else {
        QCOMPARE(m_dialogs->texts(), QStringList { "单据审核入账成功" });
        QVERIFY(isAudited(BillKind::CKJH, code));
    }

    // 开单 starts an empty bill.
    w->btnAdd->click();
    QVERIFY(w->btnSave->isEnabled());
    QVERIFY(w->strGrid->isEnabled());
    QVERIFY(!w->btnAdd->isEnabled());
    QVERIFY(cell(w.get(), 0, 1).isEmpty());
    QVERIFY(w->btnSh->isEnabled());
    QCOMPARE(w->edtMoney->text(), QStringLiteral("0"));
}

void TstBillEditor::incompleteLinesRefused_data()
{
    QTest::addColumn<BillKind>("kind");
    QTest::newRow("purchase receipt") << BillKind::CKJH;
    QTest::newRow("purchase return") << BillKind::CKTH;
    QTest::newRow("sales issue") << BillKind::SXCH;
    QTest::newRow("sales return") << BillKind::SXTH;
}

void TstBillEditor::incompleteLinesRefused()
{
    QFETCH(BillKind, kind);
    Editor w = newBill(kind);
    // The expected message comes from the kind itself, so this works for all four rows.
    const QString message = w->kind().incompleteLines;
    // No line at all.
    w->btnSave->click();
    QCOMPARE(m_dialogs->lastText(), message);
    // A line without a price.
    w->edtSn->setText(QStringLiteral("7701"));
    w->edtSnEnter();
    const QString amount = cell(w.get(), 0, 11);
    // Clearing the price leaves the amount unchanged, and Save then refuses the line as
    // incomplete.
    type(w.get(), 0, 8, QString());
    QCOMPARE(cell(w.get(), 0, 11), amount); // stays until the price is back
    m_dialogs->clear();
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts(), QStringList { message });
    // The refused bill is not stored, and Save stays available.
    QVERIFY(!BillStore::exists(dm(), kind, w->edtCode->text()));
    QVERIFY(w->btnSave->isEnabled());
    screenshot(w.get(), w->objectName());
}

void TstBillEditor::duplicateVariantRefused()
{
    Editor w = newBill(BillKind::SXTH);
    w->strGrid->setCurrentCell(0, 1);
    pickVariants(w.get(), QStringLiteral("A001"), { 0 }, QStringLiteral("2"));
    w->btnSelectSP->click();
    QCOMPARE(cell(w.get(), 0, 7), QStringLiteral("2.00"));
    // Picked again from row 0: the second variant goes below, never over the first line.
    w->strGrid->setCurrentCell(0, 1);
    pickVariants(w.get(), QStringLiteral("A001"), { 1 });
    w->btnSelectSP->click();
    QCOMPARE(cell(w.get(), 1, 4), QStringLiteral("L"));
    QCOMPARE(cell(w.get(), 0, 4), QStringLiteral("M"));
    m_dialogs->clear();
    // Variant 0 (红 M) is already on row 0, so the whole pick is refused and row 2 stays empty.
    pickVariants(w.get(), QStringLiteral("A001"), { 0, 2 });
    w->btnSelectSP->click();
    QCOMPARE(m_dialogs->texts(), QStringList { BillMessages::Duplicate });
    QVERIFY(cell(w.get(), 2, 1).isEmpty());
}

void TstBillEditor::scanning()
{
    Editor w = newBill(BillKind::SXCH);
    // "6901" is also part of "69010": the exact barcode wins without a chooser.
    for (int i = 0; i < 2; ++i) {
        w->edtSn->setText(QStringLiteral("6901"));
        w->edtSnEnter();
    }
    QCOMPARE(cell(w.get(), 0, 7), QStringLiteral("2.00"));
    QVERIFY(cell(w.get(), 1, 1).isEmpty());
    QVERIFY(m_dialogs->texts().isEmpty());
    w->edtSn->setText(QStringLiteral("nothing"));
    w->edtSnEnter();
    QCOMPARE(m_dialogs->texts(), QStringList { BillMessages::NotFound });
    // Part of several barcodes: the chooser decides, showing the sale price.
    whenModal<TfrmPosSelectSp>([](TfrmPosSelectSp *chooser) {
        QCOMPARE(chooser->iPrice, 2);
        selectRow(chooser->DBGridEh1, QStringLiteral("SpSn"), QStringLiteral("69010"));
        chooser->Choose();
    });
    w->edtSn->setText(QStringLiteral("690"));
    w->edtSnEnter();
    QCOMPARE(cell(w.get(), 1, 3), QStringLiteral("蓝"));

    // The line's stock in the bill's warehouse shows beside the totals.
    const QString receipt = [&] {
        Bill b(BillKind::CKJH);
        b.header.billCode = QStringLiteral("x");
        b.header.dDate = QDate::currentDate();
        b.header.man = QStringLiteral("张三");
        b.header.unitCode = QStringLiteral("P01");
        b.header.ckId = 1;
        b.fillScanned(BillLookup::picked({ QStringLiteral("A001"), QStringLiteral("条纹衬衫"), {}, {}, Money(50),
                                              Money(100), Money(120), {}, {}, QStringLiteral("红"), QStringLiteral("M"),
                                              QStringLiteral("6901") },
            Money(7)));
        b.lines[0].spQty = Money(7);
        b.recalc();
        return BillStore::saveNew(dm(), b, QStringLiteral("admin"));
    }();
    Posting::audit(dm(), BillKind::CKJH, receipt, QStringLiteral("admin"));
    // The cursor moves to row 1 and back to row 0, after which the label shows row 0's stock.
    w->strGrid->setCurrentCell(1, 1);
    w->strGrid->setCurrentCell(0, 7);
    QCOMPARE(w->lbStock->text(), QStringLiteral("当前库存：7.00"));
}

// Exact barcodes first, parts of barcodes only when no barcode is exactly the text.
void TstBillEditor::scanLookup()
{
    // Surrounding spaces are trimmed before the exact match.
    BillLookup::ScanResult r = BillLookup::scan(dm(), QStringLiteral(" 6901 "));
    QVERIFY(r.exact);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.first().spColor, QStringLiteral("红"));
    QCOMPARE(r.rows.first().spOutPrice, Money(100));
    r = BillLookup::scan(dm(), QStringLiteral("690"));
    QVERIFY(!r.exact);
    QCOMPARE(r.rows.size(), 3);
    // % finds nothing, so it is not taken as a wildcard.
    QVERIFY(BillLookup::scan(dm(), QStringLiteral("%")).rows.isEmpty());
    QCOMPARE(BillLookup::partner(dm(), QStringLiteral("P01"))->discount, Money::fromString("0.9"));
    // A NULL CusPrice reads as factor 1, and an unknown code gives no partner.
    QCOMPARE(BillLookup::partner(dm(), QStringLiteral("P02"))->discount, Money(1));
    QVERIFY(!BillLookup::partner(dm(), QStringLiteral("P99")));
    // A variant with no stock row reads as zero.
    QCOMPARE(BillLookup::stockOf(dm(), 1, "A001", "红", "M"), Money());
}

void TstBillEditor::partnerDiscount_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("jkPrice");
    QTest::addColumn<QString>("amount");
    // With P01's 0.9: 100 × 0.9 = 90 and 90 × 3 = 270. P02's NULL factor gives 1, 100 and 300.
    QTest::newRow("0.9") << "P01" << "0.9" << "90.00" << "270.00";
    QTest::newRow("empty factor") << "P02" << "1" << "100.00" << "300.00";
}

void TstBillEditor::partnerDiscount()
{
    QFETCH(QString, partner);
    QFETCH(QString, discount);
    QFETCH(QString, jkPrice);
    QFETCH(QString, amount);
    Editor w = newBill(BillKind::SXCH, false);
    whenModal<TfrmSelectCustom>([partner](TfrmSelectCustom *picker) {
        selectRow(picker->grid(), QStringLiteral("CusCode"), partner);
        picker->btnSelect->click();
    });
    w->btnSelectCustom->click();
    QVERIFY(w->edtCustomName->text().startsWith(partner + ")"));
    w->edtSn->setText(QStringLiteral("7701"));
    w->edtSnEnter();
    type(w.get(), 0, 7, QStringLiteral("3"));
    QCOMPARE(cell(w.get(), 0, 9), discount);
    QCOMPARE(cell(w.get(), 0, 10), jkPrice);
    QCOMPARE(cell(w.get(), 0, 11), amount);
}

void TstBillEditor::discountAmountOnEveryKind_data()
{
    // Reuses the four kinds of incompleteLinesRefused.
    incompleteLinesRefused_data();
}

// The discount amount box filters keys and refreshes the amount due on all four.
void TstBillEditor::discountAmountOnEveryKind()
{
    QFETCH(BillKind, kind);
    Editor w = newBill(kind);
    w->edtSn->setText(QStringLiteral("7702"));
    w->edtSnEnter();
    w->edtYhMoney->clear();
    // The letter is filtered out, leaving 10.5. 7702 costs 50 on purchase kinds and sells at 100,
    // giving 39.50 or 89.50 due.
    QTest::keyClicks(w->edtYhMoney, QStringLiteral("1a0.5"));
    QCOMPARE(w->edtYhMoney->text(), QStringLiteral("10.5"));
    const QString expected = kind == BillKind::CKJH || kind == BillKind::CKTH ? QStringLiteral("39.50")
                                                                                : QStringLiteral("89.50");
    QCOMPARE(w->edtGetPay->text(), expected);
}

// Save and audit: the audit is refused (no stock to issue); the bill stays saved
// and unaudited, and the window says so.
void TstBillEditor::auditFailureLeavesBillSaved()
{
    // Save and audit with print prompts on and noOutStock set. 6902 has no stock, so the audit
    // fails after the save.
    m_set->settings().saveAndSh = 1;
    m_set->settings().savedPopPrint = 1;
    m_set->settings().noOutStock = 1;
    Editor w = newBill(BillKind::SXCH);
    w->edtSn->setText(QStringLiteral("6902"));
    w->edtSnEnter();
    w->btnSave->click();
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.first().startsWith(w->kind().auditErrorPrefix));
    QCOMPARE(texts.last(), QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
    const QString code = w->edtCode->text();
    QVERIFY(BillStore::exists(dm(), BillKind::SXCH, code));
    QVERIFY(!isAudited(BillKind::SXCH, code));
}

// An operator without the audit right saves drafts only; the button stays off
// after 开单, and its action refuses to run.
void TstBillEditor::rightsDenyAudit()
{
    // For mmSXCH the callback lists BTNSH, and the editor built under it keeps the audit button
    // off. The callback is cleared right after creation.
    TfrmBaseManager::setControlRights([](Tdm &, const QString &menuKey) {
        return menuKey == QLatin1String("mmSXCH") ? QStringList { QStringLiteral("BTNSH") } : QStringList {};
    });
    Editor w = newBill(BillKind::SXCH);
    TfrmBaseManager::setControlRights(nullptr);
    QVERIFY(!w->btnSh->isEnabled());
    w->edtSn->setText(QStringLiteral("7701"));
    w->edtSnEnter();
    w->btnSave->click();
    // Only the draft message appears, with no audit question.
    QCOMPARE(m_dialogs->texts(), QStringList { "单据已成功存入草稿。" });
    QVERIFY(!isAudited(BillKind::SXCH, w->edtCode->text()));
    w->btnAdd->click();
    QVERIFY(!w->btnSh->isEnabled());
    m_dialogs->clear();
    // Calling the audit action directly shows nothing and audits nothing.
    w->btnShClick();
    QVERIFY(m_dialogs->texts().isEmpty());
}

void TstBillEditor::longBillGrowsGrid()
{
    Bill b(BillKind::SXCH);
    b.header.billCode = QStringLiteral("x");
    b.header.dDate = QDate::currentDate();
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("P01");
    b.header.theUnit = QStringLiteral("甲公司");
    b.header.ckId = 1;
    // Sixty lines of 1 × 10 make 600, more than the rows a new grid shows.
    b.ensureRows(60);
    for (int i = 0; i < 60; ++i) {
        BillLine &l = b.lines[i];
        l.spCode = QStringLiteral("A001");
        l.spName = QStringLiteral("条纹衬衫");
        l.spColor = QStringLiteral("C%1").arg(i);
        l.spSize = QStringLiteral("M");
        l.spQty = Money(1);
        l.spPrice = Money(10);
        l.jk = Money(1);
        l.qtyBlank = l.priceBlank = l.jkBlank = false;
    }
    b.recalc();
    const QString code = BillStore::saveNew(dm(), b, QStringLiteral("admin"));

    Editor w(BillEditors::create(dm(), BillKind::SXCH, nullptr));
    QVERIFY(w->EditRecord(code));
    QVERIFY(w->strGrid->rowCount() > 60);
    QCOMPARE(cell(w.get(), 59, 3), QStringLiteral("C59"));
    // Column 0 of row 60 shows 61, so the grid has a row beyond the 60 lines.
    QCOMPARE(cell(w.get(), 60, 0), QStringLiteral("61"));
    QCOMPARE(w->edtMoney->text(), QStringLiteral("600.00"));
    // Partner and warehouse display as code)name.
    QCOMPARE(w->edtCustomName->text(), QStringLiteral("P01)甲公司"));
    QCOMPARE(w->cbbInStock->currentText(), QStringLiteral("1)总仓"));
    // Scanning into it adds a line after the last one.
    w->edtSn->setText(QStringLiteral("7701"));
    w->edtSnEnter();
    // The scan fills row 60, right after the last line.
    QCOMPARE(cell(w.get(), 60, 1), QStringLiteral("B001"));
}

void TstBillEditor::editAndViewModes()
{
    Editor w = newBill(BillKind::SXTH);
    w->edtSn->setText(QStringLiteral("7701"));
    w->edtSnEnter();
    w->edtSn->setText(QStringLiteral("7702"));
    w->edtSnEnter();
    w->btnSave->click();
    const QString code = w->edtCode->text();
    // Closing the window writes its layout file.
    w->close();
    // The layout file keeps the window's size and the column widths.
    QVERIFY(QFile::exists(dm().settings().appPath + "GridDB/frmSXTHBill.ini"));

    Editor edit(BillEditors::create(dm(), BillKind::SXTH, nullptr));
    QVERIFY(edit->EditRecord(code));
    edit->show();
    QCOMPARE(edit->windowTitle(), QStringLiteral("编辑销售退货单"));
    QVERIFY(!edit->mmClean->isEnabled());
    m_dialogs->clear();
    edit->btnSh->click();
    QCOMPARE(m_dialogs->texts(), QStringList { "单据未保存或已审核，不能执行此操作。" });
    // Deleting a line removes it from the database at once.
    edit->strGrid->setCurrentCell(0, 3);
    // The delete is confirmed and the line leaves the database at once. B001 moves up to row 0 but
    // keeps its number 2.
    m_dialogs->answers << true;
    edit->mmDelClick();
    QCOMPARE(BillStore::load(dm(), BillKind::SXTH, code)->storedLines().size(), 1);
    QCOMPARE(cell(edit.get(), 0, 1), QStringLiteral("B001"));
    QCOMPARE(cell(edit.get(), 0, 0), QStringLiteral("2"));
    type(edit.get(), 0, 7, QStringLiteral("4"));
    m_dialogs->clear();
    edit->btnSave->click();
    QCOMPARE(m_dialogs->texts(), QStringList { "单据信息已成功存入草稿，审核后单据正式生效，是否审核？" });
    QCOMPARE(BillStore::load(dm(), BillKind::SXTH, code)->header.billQty, Money(4));
    // Creating a new bill stays off in edit mode, even after saving.
    QVERIFY(!edit->btnAdd->isEnabled());
    edit->close();

    Editor view(BillEditors::create(dm(), BillKind::SXTH, nullptr));
    QVERIFY(view->ViewRecord(code));
    view->show();
    QCOMPARE(view->windowTitle(), QStringLiteral("浏览销售退货单"));
    QVERIFY(view->btnSave->isHidden());
    QVERIFY(view->btnSh->isHidden());
    QVERIFY(view->btnAdd->isHidden());
    QVERIFY(!view->mmDel->isEnabled());
    QVERIFY(view->mmPrint->isEnabled());
    QVERIFY(view->N2->isEnabled());
    view->N2->trigger();
    QCOMPARE(QApplication::clipboard()->text().split('\n').value(1).section('\t', 0, 3),
        QStringLiteral("B001\t连衣裙\t黑\tS"));
    // The quantity column cannot be edited while viewing.
    QVERIFY(!view->strGrid->isEditable(7));
    // A bill that is not there is not opened.
    Editor none(BillEditors::create(dm(), BillKind::SXTH, nullptr));
    // A code with no stored bill makes ViewRecord return false.
    QVERIFY(!none->ViewRecord(QStringLiteral("ST.none")));
}

QTEST_MAIN(TstBillEditor)
#include "tst_billeditor.moc"
