/*
 * Exercises TfrmBillList, the document list page, by clicking its toolbar buttons on each backend
 * row. It checks the messages RecordingDialogs captures, the stock the posting changes and the
 * rows left in the store. init opens a fresh TestAccountSet and logs in as admin with the display
 * name 管理员 before each test. cleanup tears both down and clears the user, so no test inherits
 * another's login. Bills are seeded through the store fixture on warehouse 1 with lines of code,
 * colour, size, quantity and price; Posting::audit and direct SQL set up the states the page must
 * meet.
 */
#include "billfixtures.h"
#include "pagetesthelpers.h"
#include "posting.h"
#include "testdb.h"
#include "pageregistry.h"
#include "tfrmbilllist.h"

#include <QToolButton>

using namespace BillFixtures;
using namespace PageTest;

// The document list pages driven through their toolbar, on both backends.
class TstBillList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void listsBillsWithLinesAndSums();
    void auditAndUnauditFromThePage();
    void auditedBillsAreNeitherModifiedNorDeleted();
    void deleteTakesTheLines();
    void settledBillIsNotUnaudited();
    void emptyListMessages_data();
    void emptyListMessages();
    void warehousePages_data();
    void warehousePages();

private:
    // Looks up a toolbar button on the page by its object name.
    QToolButton *button(TfrmBillList *page, const char *name) { return child<QToolButton>(page, name); }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstBillList::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // The audit stamps SHMan with this display name, which auditAndUnauditFromThePage reads back.
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("管理员")};
}

void TstBillList::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

void TstBillList::listsBillsWithLinesAndSums()
{
    Tdm &dm = m_set->dm();
    const QDate today = QDate::currentDate();
    const QString a = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 2, 10}, {"A", "蓝", "L", 1, 5}}, -1, today);
    const QString b = store(dm, BillKind::SXCH, 1, {{"B", "红", "M", 3, 7}}, -1, today);
    // A bill dated a year back stays out of the list, which shows only a and b, in storing order.
    store(dm, BillKind::SXCH, 1, {{"B", "红", "M", 3, 7}}, -1, today.addYears(-1));
    Open<TfrmBillList> page(dm, BillKind::SXCH);
    page.show();
    QCOMPARE(page->windowTitle(), QStringLiteral("销售出库单管理"));
    LtGrid *grid = gridOf(page.get());
    QCOMPARE(column(grid, "BillCode"), (QStringList{a, b}));
    selectRow(grid, "BillCode", a);
    LtGrid *lines = child<LtGrid>(page.get(), "DBGridDetail");
    // The detail grid fills after the selection, so the count is polled rather than read at once.
    QTRY_COMPARE(lines->rowCount(), 2);
    QCOMPARE(lines->value(1, "SpColor").toString(), QStringLiteral("蓝"));
    // 2 × 10 + 5 + 3 × 7 over the month's bills.
    QCOMPARE(grid->listModel()->sum("BillMoney"), Money(46));
    QCOMPARE(grid->listModel()->sum("YMoney"), Money(46));
}

void TstBillList::auditAndUnauditFromThePage()
{
    Tdm &dm = m_set->dm();
    const QString code = store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}}, -1, QDate::currentDate());
    Open<TfrmBillList> page(dm, BillKind::CKJH);
    page.show();
    QTest::mouseClick(button(page.get(), "btnSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据审核成功。"));
    // Auditing the purchase receipt posts its 10 pieces into warehouse 1; the second audit below
    // is refused and leaves the stock at 10 rather than 20.
    QCOMPARE(stock(dm, 1, "A").count, Money(10));
    QVERIFY(Sql::toBool(gridOf(page.get())->currentValue("IsSH")));
    QCOMPARE(dm.scalar("SELECT SHMan FROM CKJH WHERE BillCode = ?", {code}).toString(), QStringLiteral("管理员"));

    QTest::mouseClick(button(page.get(), "btnSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据已经处于审核状态，不需再执行此操作。"));
    QCOMPARE(stock(dm, 1, "A").count, Money(10));

    QTest::mouseClick(button(page.get(), "btnNoSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据去审成功。"));
    // Un-auditing takes the 10 back out, to 0.
    QCOMPARE(stock(dm, 1, "A").count, Money(0));
    QTest::mouseClick(button(page.get(), "btnNoSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据已经处于未审核状态，不需再执行此操作。"));

    // Audited meanwhile by another station: the page's state is old, the store's is not.
    auto other = m_set->openAnother();
    Posting::audit(*other, BillKind::CKJH, code, "别人");
    QTest::mouseClick(button(page.get(), "btnSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据已经处于审核状态，不需再执行此操作。"));
    // Stock stays at 10, not 20: the page refuses on the stored state, so the goods are not posted
    // twice.
    QCOMPARE(stock(dm, 1, "A").count, Money(10));
}

void TstBillList::auditedBillsAreNeitherModifiedNorDeleted()
{
    Tdm &dm = m_set->dm();
    const QString code = store(dm, BillKind::SXTH, 1, {{"A", "红", "M", 1, 10}}, -1, QDate::currentDate());
    Posting::audit(dm, BillKind::SXTH, code, "admin");
    Open<TfrmBillList> page(dm, BillKind::SXTH);
    page.show();
    QTest::mouseClick(button(page.get(), "btnMod"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已审核单据不能修改，请去审后再修改。。。"));
    QTest::mouseClick(button(page.get(), "btnDel"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已审核的单据不能删除，请去审后再删除。"));
    // Both refusals leave the audited sales return in the store.
    QVERIFY(BillStore::exists(dm, BillKind::SXTH, code));
}

void TstBillList::deleteTakesTheLines()
{
    Tdm &dm = m_set->dm();
    const QString code = store(dm, BillKind::CKTH, 1, {{"A", "红", "M", 1, 10}, {"B", "红", "M", 1, 10}}, -1,
        QDate::currentDate());
    Open<TfrmBillList> page(dm, BillKind::CKTH);
    page.show();
    // answers feeds the confirmation: false declines the deletion and the bill stays.
    m_dialogs->answers = {false};
    QTest::mouseClick(button(page.get(), "btnDel"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("要删除当前选中的采购退货单？"));
    QVERIFY(BillStore::exists(dm, BillKind::CKTH, code));
    m_dialogs->answers = {true};
    QTest::mouseClick(button(page.get(), "btnDel"), Qt::LeftButton);
    QVERIFY(!BillStore::exists(dm, BillKind::CKTH, code));
    // Deleting also removes the bill's lines from CKTH_2, and the grid is left empty since this
    // was its only bill.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM CKTH_2 WHERE BillCode = ?", {code}).toInt(), 0);
    QVERIFY(gridOf(page.get())->isEmpty());
}

void TstBillList::settledBillIsNotUnaudited()
{
    Tdm &dm = m_set->dm();
    const QString code = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 10}}, -1, QDate::currentDate());
    Posting::audit(dm, BillKind::SXCH, code, "admin");
    // A receipt line in SXSK_2 that names this bill as its BusBillCode is what blocks the
    // un-audit.
    dm.exec("INSERT INTO SXSK_2 (BillCode, SH, BusBillCode) VALUES (?, 1, ?)", {"SK.1", code});
    Open<TfrmBillList> page(dm, BillKind::SXCH);
    page.show();
    QTest::mouseClick(button(page.get(), "btnNoSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据去审失败，已有收款记录，不能去审。"));
    QVERIFY(BillStore::isAudited(dm, BillKind::SXCH, code));
}

void TstBillList::emptyListMessages_data()
{
    // Each row pairs an empty page of one kind with one button; the wording differs by kind and by
    // button.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("CKJH modify") << int(BillKind::CKJH) << "btnMod" << "当前没有采购入库单记录。";
    QTest::newRow("CKJH un-audit") << int(BillKind::CKJH) << "btnNoSh" << "没有采购入库单据。";
    QTest::newRow("SXCH audit") << int(BillKind::SXCH) << "btnSh" << "当前没有销售出库单据。";
    QTest::newRow("SXTH delete") << int(BillKind::SXTH) << "btnDel" << "当前没有销售退货单记录。";
    QTest::newRow("CKTH print") << int(BillKind::CKTH) << "btnPrint" << "没有数据可打印。";
}

void TstBillList::emptyListMessages()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Open<TfrmBillList> page(m_set->dm(), BillKind(kind));
    page.show();
    QTest::mouseClick(child<QToolButton>(page.get(), qPrintable(button)), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), message);
}

void TstBillList::warehousePages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("effect"); // on A red M of warehouse 1 while audited
    QTest::newRow("other receipt") << int(BillKind::SPRK) << "mmRKDJ" << "其它入库单管理" << 2;
    QTest::newRow("other issue") << int(BillKind::SPCK) << "mmCKDJ" << "其它出库单管理" << -2;
    QTest::newRow("stock-take") << int(BillKind::KCPD) << "mmKCPD" << "库存盘点单管理" << 2;
    QTest::newRow("transfer") << int(BillKind::CKDB) << "mmCKDB" << "仓库调拨单据管理" << -2;
}

// Each warehouse document has its page under its menu item; the page audits and
// un-audits through the posting routine with the page's own messages.
void TstBillList::warehousePages()
{
    QFETCH(int, kind);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(int, effect);
    Tdm &dm = m_set->dm();
    // Registering the document pages must put each menu key into PageRegistry, and each kind's
    // moduleKey must be that same key.
    registerDocumentPages();
    QVERIFY(PageRegistry::has(menu));
    QCOMPARE(documentKind(BillKind(kind)).moduleKey, menu);
    // A second warehouse row is added so that the bill stored below can name warehouse 2 alongside
    // warehouse 1.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    const QString code = store(dm, BillKind(kind), 1, {{"A", "红", "M", 2, 10}}, 2, QDate::currentDate());
    Open<TfrmBillList> page(dm, BillKind(kind));
    page.show();
    QCOMPARE(page->windowTitle(), caption);
    QCOMPARE(column(gridOf(page.get()), "BillCode"), QStringList{code});
    QTest::mouseClick(button(page.get(), "btnSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据审核成功。"));
    // Receipt and stock-take add the 2 pieces to warehouse 1, while issue and transfer take them
    // out; un-auditing brings each back to 0 with the kind's own success message.
    QCOMPARE(stock(dm, 1, "A").count, Money(effect));
    QTest::mouseClick(button(page.get(), "btnNoSh"), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), documentKind(BillKind(kind)).list.unauditOk);
    QCOMPARE(stock(dm, 1, "A").count, Money(0));
}

QTEST_MAIN(TstBillList)
#include "tst_billlist.moc"
