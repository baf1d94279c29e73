/*
 * Drives the editors of the other receipt, the other issue, the transfer and the stock-take
 * through their widgets. Each test checks grid cells, recorded messages, stored bills and stock
 * rows. init opens a fresh account set with shop goods, a second warehouse, and one receipt and
 * one issue type, then audits a purchase of 10 A001 red M at 50 into warehouse 1, so each test
 * starts from that stock. Tests open a new bill through newBill, scan through the helper below,
 * and queue answers on m_dialogs before clicking buttons that ask. Barcode 6901 is that A001
 * variant; 7701 and 7702 are B001 white S and black S, which have no stock in warehouse 1.
 */
#include "billeditors.h"
#include "billfixtures.h"
#include "editorcells.h"
#include "billgrid.h"
#include "billstore.h"
#include "pagetesthelpers.h"
#include "posting.h"
#include "stocktake.h"
#include "testdb.h"
#include "tfrmmutilinput.h"
#include "tfrmwarehousebills.h"
#include "ltgrid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace BillFixtures;
using namespace EditorCells;

namespace {

using Editor = std::unique_ptr<TfrmBaseBillInput>;

// Sets the code and calls the Enter handler directly, without key events.
void scan(TfrmBaseBillInput *w, const QString &barcode)
{
    w->edtSn->setText(barcode);
    w->edtSnEnter();
}

// Returns the first visible line edit in the grid's viewport, which is the open cell editor, or
// null if none is open.
QLineEdit *openEditor(QTableWidget *grid)
{
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

// The editors of the other receipt and issue, the stock-take and the transfer.
class TstWarehouseBills : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs every test once for each global data row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void saveAndAudit_data();
    void saveAndAudit();
    void refusedBeforeStoring_data();
    void refusedBeforeStoring();
    void otherReceiptAmountAtFourDecimals();
    void transferRemarkFollowsTheWarehouses();
    void stockTakeScanningAndPicking();
    void stockTakeKeyboardPath();
    void editAndViewKeepTheHeader();

private:
    Tdm &dm() { return m_set->dm(); }
    Editor newBill(BillKind kind);
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstWarehouseBills::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // New bills start in warehouse "1)总仓" with this employee.
    m_set->settings().defaultCK = QStringLiteral("总仓");
    m_set->settings().defaultEmp = QStringLiteral("张三");
    // 0 makes saving ask before auditing, so each test queues its own answers.
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    addShopGoods(dm());
    dm().exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // The receipt and issue types that saveAndAudit chooses.
    for (const char *t : {"盘盈入库", "赠品出库"})
        dm().exec("INSERT INTO ZlInOutType (ClassName) VALUES (?)", {QString::fromUtf8(t)});
    // 10 of A001 red M in 总仓 at 50.
    Bill b(BillKind::CKJH);
    b.header.billCode = "x";
    b.header.dDate = QDate::currentDate();
    b.header.man = "张三";
    b.header.unitCode = "P01";
    b.header.ckId = 1;
    // Fills one line from the picked A001 red M at 50, with barcode 6901. The quantity is set to
    // 10 afterwards, and recalc brings the line's sums in line with it.
    b.fillScanned(BillLookup::picked({"A001", "条纹衬衫", {}, {}, Money(50), Money(100), Money(120), {}, {}, "红", "M", "6901"}));
    b.lines[0].spQty = Money(10);
    b.recalc();
    // Once saved and audited, the purchase leaves warehouse 1 with 10 pieces at a cost of 500.
    Posting::audit(dm(), BillKind::CKJH, BillStore::saveNew(dm(), b, "admin"), "admin");
}

void TstWarehouseBills::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
}

Editor TstWarehouseBills::newBill(BillKind kind)
{
    // Uses qFatal because QVERIFY cannot return the editor.
    Editor w(BillEditors::create(dm(), kind, nullptr));
    if (!w->AddRecord())
        qFatal("no new bill");
    w->show();
    return w;
}

void TstWarehouseBills::saveAndAudit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    // Starting from count 10, cost quantity 10 and cost money 500: the receipt of 3 at 50 gives
    // 13/13/650; the issue and the transfer take 3 out, leaving 7 with the cost untouched, and the
    // transfer puts 3 into 分仓; the stock-take sets the count to the 3 scanned.
    QTest::addColumn<QList<int>>("after"); // 总仓 count, cost qty, cost money; 分仓 count
    QTest::newRow("other receipt") << int(BillKind::SPRK) << "TfrmSPRKBill" << "新建其它入库单" << "其它入库单"
                                   << QList<int>{13, 13, 650, 0};
    QTest::newRow("other issue") << int(BillKind::SPCK) << "TfrmSPCKBill" << "新建其它出库单" << "其它出库单"
                                 << QList<int>{7, 10, 500, 0};
    QTest::newRow("transfer") << int(BillKind::CKDB) << "TfrmCKDBBill" << "新建仓库调拨单" << "仓库调拨单"
                              << QList<int>{7, 10, 500, 3};
    QTest::newRow("stock-take") << int(BillKind::KCPD) << "TfrmKCPDBill" << "新建商品盘点单" << "库存盘点单"
                                << QList<int>{3, 10, 500, 0};
}

// Scan 6901 three times, save, answer Yes to the audit: stored header and lines,
// and the stock effect of the kind.
void TstWarehouseBills::saveAndAudit()
{
    QFETCH(int, kind);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QList<int>, after);
    const BillKind k = BillKind(kind);
    Editor w = newBill(k);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->lbTitle->text(), title);
    QCOMPARE(w->cbbInStock->currentText(), QStringLiteral("1)总仓"));
    if (k == BillKind::SPRK || k == BillKind::SPCK) {
        // These two kinds refuse to save without a type.
        QVERIFY(static_cast<ChoiceComboBox *>(w->cbbType)->choose(k == BillKind::SPRK ? "盘盈入库" : "赠品出库"));
        w->edtNote->setText("说明");
    }
    // Only the transfer has a receiving side.
    if (auto *t = qobject_cast<TfrmCKDBBill *>(w.get()))
        QVERIFY(t->cbbInCK->choose("2)分仓"));
    // Appended to whatever the remark already holds; for the transfer, that is the text written
    // when the receiving side was chosen.
    w->edtRemark->setText(w->edtRemark->text() + "备注");
    // The three scans add up into one line of 3.
    for (int i = 0; i < 3; ++i)
        scan(w.get(), "6901");
    QVERIFY(m_dialogs->texts().isEmpty());
    QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("A001"));
    QVERIFY(cell(w.get(), 1, 1).isEmpty());
    if (k == BillKind::KCPD) {
        // Counted 3, on record 10, difference −7.
        QCOMPARE(cell(w.get(), 0, 7), QStringLiteral("3.00"));
        QCOMPARE(cell(w.get(), 0, 8), QStringLiteral("10.00"));
        QCOMPARE(cell(w.get(), 0, 9), QStringLiteral("-7.00"));
        QVERIFY(w->pnlSn->isHidden());
    } else {
        QCOMPARE(cell(w.get(), 0, 7), QStringLiteral("3.00"));
        // The other kinds show the amount but no payable box.
        QVERIFY(w->edtMoney->isVisible());
        QVERIFY(!w->edtGetPay->isVisible());
        QCOMPARE(w->edtQty->text(), QStringLiteral("3.00"));
    }
    // One Yes for the audit question, which is recorded after the draft notice, followed by the
    // audit success message.
    m_dialogs->answers << true;
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts(),
        (QStringList{"单据信息已成功存入草稿，审核后单据正式生效，是否审核？", "单据信息已审核入账成功。"}));
    const QString code = w->edtCode->text();
    QVERIFY(code.startsWith(w->kind().prefix));
    const std::optional<Bill> stored = BillStore::load(dm(), k, code);
    QVERIFY(stored);
    QVERIFY(stored->header.isSh);
    QCOMPARE(stored->storedLines().size(), 1);
    if (k == BillKind::CKDB) {
        QCOMPARE(stored->header.outCk, 1);
        QCOMPARE(stored->header.inCk, 2);
        QCOMPARE(stored->header.inCkName, QStringLiteral("分仓"));
        // The transfer stores its remark as the note: the written text plus 备注.
        QCOMPARE(stored->header.note, QStringLiteral("从总仓调货入分仓备注"));
        // 3 × 50.
        QCOMPARE(stored->header.billMoney, Money(150));
    } else {
        QCOMPARE(stored->header.ckId, 1);
        QCOMPARE(stored->header.ckName, QStringLiteral("总仓"));
        // The kinds keep the remark in one field or the other, so the check takes whichever is
        // filled.
        QCOMPARE(stored->header.remark.isEmpty() ? stored->header.note : stored->header.remark, QStringLiteral("备注"));
    }
    if (k == BillKind::SPRK || k == BillKind::SPCK) {
        QCOMPARE(stored->header.note, QStringLiteral("说明"));
        QCOMPARE(stored->header.inOutType, k == BillKind::SPRK ? QStringLiteral("盘盈入库") : QStringLiteral("赠品出库"));
    }
    const Row a = stock(dm(), 1, "A001"), b = stock(dm(), 2, "A001");
    QCOMPARE((QList<Money>{a.count, a.cosQty, a.money, b.count}),
        (QList<Money>{Money(after[0]), Money(after[1]), Money(after[2]), Money(after[3])}));
    screenshot(w.get(), w->objectName());
}

void TstWarehouseBills::refusedBeforeStoring_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // An empty change means scan once and save; "same" sets the receiving side equal to the
    // sending side; "no warehouse" empties the warehouse box first.
    QTest::newRow("other receipt without type") << int(BillKind::SPRK) << "" << "请选择入库类型。";
    QTest::newRow("other issue without type") << int(BillKind::SPCK) << "" << "请选择出库类型。";
    QTest::newRow("transfer without receiving side") << int(BillKind::CKDB) << "" << "请选择调入的仓库。";
    QTest::newRow("transfer within one warehouse") << int(BillKind::CKDB) << "same" << "调出与调入仓库相同，不能执行操作，请重新选择。";
    QTest::newRow("stock-take without warehouse") << int(BillKind::KCPD) << "no warehouse" << "请选择待盘点的仓库。";
}

void TstWarehouseBills::refusedBeforeStoring()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    Editor w = newBill(BillKind(kind));
    if (change == "no warehouse")
        w->cbbInStock->setWarehouseText({});
    if (change != "no warehouse")
        scan(w.get(), "7701");
    if (change == "same")
        QVERIFY(static_cast<TfrmCKDBBill *>(w.get())->cbbInCK->choose("1)总仓"));
    // With no warehouse, both the scan and the picker button are refused with the message, so it
    // is recorded twice and the grid stays empty.
    if (change == "no warehouse") {
        // Neither scanning nor the picker starts before the warehouse is chosen.
        scan(w.get(), "7701");
        w->strGrid->setCurrentCell(0, 1);
        w->btnSelectSP->click();
        QCOMPARE(m_dialogs->texts(), (QStringList{message, message}));
        QVERIFY(cell(w.get(), 0, 1).isEmpty());
        return;
    }
    m_dialogs->clear();
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    // The refused bill is not stored, and save stays enabled.
    QVERIFY(!BillStore::exists(dm(), BillKind(kind), w->edtCode->text()));
    QVERIFY(w->btnSave->isEnabled());
}

// The amount of 3 @ 11.1111 is 33.3333: kept and stored at four decimals, shown
// with the money format.
void TstWarehouseBills::otherReceiptAmountAtFourDecimals()
{
    Editor w = newBill(BillKind::SPRK);
    QVERIFY(w->cbbType->choose("盘盈入库"));
    scan(w.get(), "7701");
    // The price goes into column 8 first, then quantity 3 into column 7: 3 × 11.1111 = 33.3333.
    type(w.get(), 0, 8, "11.1111");
    type(w.get(), 0, 7, "3");
    // The cell shows the amount through the money format, while the line keeps all four decimals.
    QCOMPARE(cell(w.get(), 0, 9), Money::fromString("33.3333").format(dm().settings().moneySet));
    QCOMPARE(w->bill().lines.at(0).spMoney, Money::fromString("33.3333"));
    m_dialogs->answers << true;
    w->btnSave->click();
    const QString code = w->edtCode->text();
    QCOMPARE(BillStore::load(dm(), BillKind::SPRK, code)->lines.at(0).spMoney, Money::fromString("33.3333"));
    // After the audit, the stock money of B001 白 S is the unrounded amount.
    QCOMPARE(stock(dm(), 1, "B001", "白", "S").money, Money::fromString("33.3333"));
}

void TstWarehouseBills::transferRemarkFollowsTheWarehouses()
{
    Editor w = newBill(BillKind::CKDB);
    auto *t = static_cast<TfrmCKDBBill *>(w.get());
    QCOMPARE(t->cbbOutCK->objectName(), QStringLiteral("cbbOutCK"));
    QVERIFY(w->edtRemark->text().isEmpty());
    QVERIFY(t->cbbInCK->choose("2)分仓"));
    // Choosing the receiving side writes the remark from both warehouse names.
    QCOMPARE(w->edtRemark->text(), QStringLiteral("从总仓调货入分仓"));
    w->edtRemark->setText("换季调货");
    // Choosing the sending side again rewrites what was typed.
    QVERIFY(t->cbbOutCK->choose("2)分仓"));
    // Both sides are now 分仓; the choice itself is accepted, and the refusal comes only when
    // saving.
    QCOMPARE(w->edtRemark->text(), QStringLiteral("从分仓调货入分仓"));
    QVERIFY(w->strGrid->toolTip().isEmpty());
    QVERIFY(w->findChild<QLineEdit *>("edtBillMoney"));
}

// Scanning adds 1 and fills the quantity on record; picking a counted variant
// again only moves to its line; the picker waits for a warehouse.
void TstWarehouseBills::stockTakeScanningAndPicking()
{
    Editor w = newBill(BillKind::KCPD);
    // 7701 has no stock in warehouse 1, so row 0 shows 0.00 on record; two scans of 6901 make row
    // 1 count 2, with 10 on record.
    scan(w.get(), "7701");
    scan(w.get(), "6901");
    scan(w.get(), "6901");
    QCOMPARE(cell(w.get(), 1, 7), QStringLiteral("2.00"));
    QCOMPARE(cell(w.get(), 1, 8), QStringLiteral("10.00"));
    QCOMPARE(cell(w.get(), 0, 8), QStringLiteral("0.00"));
    // Picking starts from the empty row 5.
    w->strGrid->setCurrentCell(5, 1);
    whenModal<TfrmMutilInput>([](TfrmMutilInput *picker) {
        selectRow(picker->grid(), QStringLiteral("SpCode"), QStringLiteral("A001"));
        QAbstractItemModel *variants = picker->variantModel();
        // Checks A001's first variant, which is the one already on row 1.
        variants->setData(variants->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        picker->btnSelect->click();
    });
    w->btnSelectSP->click();
    QVERIFY(m_dialogs->texts().isEmpty());
    // The pick finds row 1 and puts the cursor on its count, leaving the count at 2 and row 5
    // empty.
    QCOMPARE(w->strGrid->currentRow(), 1);
    QCOMPARE(w->strGrid->currentColumn(), 7);
    QCOMPARE(cell(w.get(), 1, 7), QStringLiteral("2.00"));
    QVERIFY(cell(w.get(), 5, 1).isEmpty());
    QCOMPARE(w->bill().storedLines().size(), 2);
}

// Whole warehouse listed; Enter: column 6 → counted, counted → the next line's
// counted; what stays uncounted is offered as 0 before saving.
void TstWarehouseBills::stockTakeKeyboardPath()
{
    Editor w = newBill(BillKind::KCPD);
    auto *t = static_cast<TfrmKCPDBill *>(w.get());
    scan(w.get(), "7702"); // counted 1, nothing on record
    // Loading the warehouse adds, after the scanned line, the variants that have stock, with blank
    // counts.
    t->mmLoadStock->trigger();
    QVERIFY(m_dialogs->texts().isEmpty());
    QCOMPARE(cell(w.get(), 1, 1), QStringLiteral("A001"));
    QCOMPARE(cell(w.get(), 1, 8), QStringLiteral("10.00"));
    QVERIFY(cell(w.get(), 1, 7).isEmpty());
    QVERIFY(cell(w.get(), 2, 1).isEmpty()); // 7702 is on the bill already; only A001 red M has stock
    BillGrid *grid = w->strGrid;
    // Return in column 6 goes to the count column and opens its editor.
    grid->setCurrentCell(0, 6);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 7);
    QLineEdit *editor = openEditor(grid);
    QVERIFY(editor);
    // Return in the editor moves to the next line's count, on row 1.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 7);
    // Counting down: Enter leaves the listed lines for column 1 of the next empty row.
    editor = openEditor(grid);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 1);

    // The header's checks come before the question about the count.
    const QString emp = w->edtEmp->text();
    w->edtEmp->clear();
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts().size(), 1);
    QVERIFY2(!m_dialogs->texts().first().startsWith("有1个商品"), qPrintable(m_dialogs->texts().first()));
    w->edtEmp->setText(emp);
    m_dialogs->clear();

    // Left uncounted: No goes back to the line, Yes counts it as 0.
    m_dialogs->answers << false;
    // The question numbers rows from 1, so 第2行 is grid row 1, where No puts the cursor.
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts().size(), 1);
    QVERIFY(m_dialogs->texts().first().startsWith("有1个商品还没有录入实际库存（第2行起）"));
    QCOMPARE(grid->currentRow(), 1);
    QVERIFY(!BillStore::exists(dm(), BillKind::KCPD, w->edtCode->text()));
    m_dialogs->clear();
    // The first Yes counts the blank line as 0; the second answers the audit question.
    m_dialogs->answers << true << true;
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts().last(), QStringLiteral("单据信息已审核入账成功。"));
    // 0 counted − 10 on record = −10.
    QCOMPARE(cell(w.get(), 1, 9), QStringLiteral("-10.00"));
    QCOMPARE(stock(dm(), 1, "A001").count, Money());
    // B001 black S was counted 1, from the scan of 7702.
    QCOMPARE(stock(dm(), 1, "B001", "黑", "S").count, Money(1));
    // A second save of the same new bill is refused.
    m_dialogs->clear();
    // Save is enabled again by hand to reach the refusal for a bill that is already saved.
    w->btnSave->setEnabled(true);
    w->btnSave->click();
    QCOMPARE(m_dialogs->texts(), QStringList{"本单据已经保存，请新增另一张单据。"});
    screenshot(w.get(), w->objectName());
}

void TstWarehouseBills::editAndViewKeepTheHeader()
{
    Editor w = newBill(BillKind::CKDB);
    QVERIFY(static_cast<TfrmCKDBBill *>(w.get())->cbbInCK->choose("2)分仓"));
    scan(w.get(), "6902");
    // No leaves the transfer as a draft.
    m_dialogs->answers << false;
    w->btnSave->click();
    const QString code = w->edtCode->text();
    w->close();

    Editor edit(BillEditors::create(dm(), BillKind::CKDB, nullptr));
    // EditRecord loads the stored draft, and the header shows both warehouses and the remark
    // written when the side was chosen.
    QVERIFY(edit->EditRecord(code));
    edit->show();
    auto *t = static_cast<TfrmCKDBBill *>(edit.get());
    QCOMPARE(edit->windowTitle(), QStringLiteral("编辑仓库调拨单"));
    QCOMPARE(t->cbbOutCK->currentText(), QStringLiteral("1)总仓"));
    QCOMPARE(t->cbbInCK->currentText(), QStringLiteral("2)分仓"));
    QCOMPARE(edit->edtRemark->text(), QStringLiteral("从总仓调货入分仓"));
    // One piece at 50.
    QCOMPARE(edit->edtMoney->text(), QStringLiteral("50.00"));
    edit->close();

    Editor view(BillEditors::create(dm(), BillKind::CKDB, nullptr));
    // In view mode the receiving side cannot be changed.
    QVERIFY(view->ViewRecord(code));
    view->show();
    QCOMPARE(view->windowTitle(), QStringLiteral("查看仓库调拨单"));
    QVERIFY(!static_cast<TfrmCKDBBill *>(view.get())->cbbInCK->isEnabled());
}

QTEST_MAIN(TstWarehouseBills)
#include "tst_warehousebills.moc"
