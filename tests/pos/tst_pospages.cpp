/*
 * Drives the point-of-sale ticket list and report pages on a fresh account set per test. The data
 * comes from the PosFixtures goods and from tickets that the sell helper writes straight through
 * PosStore. Each test opens a page through PageTest::Open and reads its LtGrid. It then checks
 * rows, stock, and the message texts kept by RecordingDialogs. The list test walks one ticket
 * through settle, un-settle and delete, the permission test checks that the list will not open the
 * register, and the report tests check grouping and the settled filters.
 */
#include "pagetesthelpers.h"
#include "posfixtures.h"
#include "reporttemplates.h"
#include "testdb.h"
#include "tfrmposreports.h"
#include "tfrmpossx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimer>

#include <memory>

using namespace PosFixtures;
using PageTest::Open;

class TstPosPages : public QObject
{
    Q_OBJECT
private slots:
    // Rows added here make Qt Test run every test function once per row.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void billListSettlesAndDeletes();
    void registerNeedsItsRight();
    void monthReportKeepsYearsApart();
    void dayAndDetailReports();

private:
    // Saves a ticket dated on day at 09:00, with its own total as the amount taken; settle chooses
    // settled or suspended. Returns the bill code.
    QString sell(const QStringList &scans, bool settle, const QDate &day = QDate::currentDate())
    {
        PosTicket t = ticket(m_set->dm(), scans);
        t.dDate = day;
        return PosStore::save(m_set->dm(), t, settle, t.total(), "admin", QDateTime(day, QTime(9, 0)));
    }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstPosPages::init()
{
    // A new account set per test keeps tickets and stock from carrying over between tests or
    // backend rows.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    addGoods(m_set->dm());
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("管理员")};
}

void TstPosPages::cleanup()
{
    // The recorder is released before the account set, the reverse of the order init made them.
    m_dialogs.reset();
    m_set.reset();
}

void TstPosPages::billListSettlesAndDeletes()
{
    Tdm &dm = m_set->dm();
    // Two units of 红/M, 200 in all, are left suspended, and one 红/L is settled.
    const QString parked = sell({"6900000000011", "6900000000011"}, false);
    const QString settled = sell({"6900000000028"}, true);
    Open<TfrmPOSSX> page(dm);
    page.show();
    LtGrid *grid = PageTest::gridOf(page.get());
    QCOMPARE(grid->rowCount(), 2);

    // A settled ticket can be neither modified nor deleted.
    QVERIFY(grid->locate("BillCode", settled));
    page->EditRecord();
    QCOMPARE(m_dialogs->lastText(), PosMessages::CannotModifySettled);
    page->DelRecord();
    QCOMPARE(m_dialogs->lastText(), PosMessages::CannotDeleteSettled);
    page->ConfirRecord();
    QCOMPARE(m_dialogs->lastText(), PosMessages::AlreadySettled);

    // Settling the suspended one from the list posts it and records the amount due.
    QVERIFY(grid->locate("BillCode", parked));
    page->ConfirRecord();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据结帐成功。"));
    // Settling posts the two 红/M units, taking that stock from none to -2, and stores GetedMoney
    // as the total, 2 × 100.
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-2));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS WHERE BillCode = ?", {parked})), Money(200));
    QCOMPARE(grid->currentValue("BillCode").toString(), parked);
    QVERIFY(Sql::toBool(grid->currentValue("IsSH")));

    // Un-settled, then deleted with its lines.
    page->CancelRecord();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据反结帐成功。"));
    // Un-settling returns both units, so the stock is zero again; a second un-settle is refused.
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money());
    page->CancelRecord();
    QCOMPARE(m_dialogs->lastText(), PosMessages::AlreadyUnsettled);
    // The queued true answers the delete confirmation.
    m_dialogs->answers = {true};
    page->DelRecord();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已成功删除本张单据信息。"));
    // Only the settled ticket is left, and none of the deleted ticket's lines remain in SXPOS_2.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ?", {parked}).toInt(), 0);
    screenshot(page.get(), "pos-bill-list");
}

// The ticket list's 开单 and 修改 open the register: an operator allowed the list but
// not the register is refused there too, and no register opens.
void TstPosPages::registerNeedsItsRight()
{
    Tdm &dm = m_set->dm();
    const QString parked = sell({"6900000000011"}, false);
    // u1 gets a row for the register and one for the ticket list under the same parent key; only
    // the list's row has CanPop 1.
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 401, 400, 'mmPos', '进入前台收银系统', 1, 0)");
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 402, 400, 'mmPosBill', '前台收银单据管理', 1, 1)");
    CurrentUser() = {QStringLiteral("u1"), QStringLiteral("张三")};
    Open<TfrmPOSSX> page(dm);
    page.show();
    LtGrid *grid = PageTest::gridOf(page.get());
    QVERIFY(grid->locate("BillCode", parked));
    const QString refusal = QStringLiteral("您没有使用“进入前台收银系统”的权限。");
    // A register that opened anyway is closed again and noted.
    auto opened = std::make_shared<bool>(false);
    const auto closeAnyRegister = [opened] {
        // A zero-delay timer runs on the next event loop turn. A register opened modally by
        // AddRecord or EditRecord would spin that loop and be closed here. With no register, the
        // timer waits for processEvents below.
        QTimer::singleShot(0, [opened] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                *opened = true;
                w->close();
            }
        });
    };
    // Armed again before each call, because a single-shot timer is used up once it fires.
    closeAnyRegister();
    page->AddRecord();
    QCOMPARE(m_dialogs->lastText(), refusal);
    closeAnyRegister();
    page->EditRecord();
    QCOMPARE(m_dialogs->lastText(), refusal);
    // Runs any timer still pending, so a register opened by either call is noticed before the
    // check.
    QCoreApplication::processEvents();
    QVERIFY(!*opened);
    // Neither refused call saved a ticket; only the one from sell remains.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS").toInt(), 1);
}

void TstPosPages::monthReportKeepsYearsApart()
{
    // Settled sales fall in January of two different years, and the suspended ticket in the second
    // January must not count.
    sell({"6900000000011"}, true, QDate(2025, 1, 10));
    sell({"6900000000011", "6900000000028"}, true, QDate(2026, 1, 20));
    sell({"6900000000028"}, false, QDate(2026, 1, 21));
    Open<TfrmPosMonth> page(m_set->dm());
    page.show();
    page->dDate1->setDate(QDate(2025, 1, 1));
    page->dDate2->setDate(QDate(2026, 12, 31));
    page->RefreshRecord();
    LtGrid *grid = PageTest::gridOf(page.get());
    // One row per year and month keeps the two Januaries apart. The later one has a quantity of 2,
    // not 3, because the suspended unit is left out.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->value(0, "YearMonth").toString(), QStringLiteral("2025-01"));
    QCOMPARE(Money::fromVariant(grid->value(0, "SpMoney")), Money(100));
    QCOMPARE(grid->value(1, "YearMonth").toString(), QStringLiteral("2026-01"));
    QCOMPARE(Money::fromVariant(grid->value(1, "SpQty")), Money(2));

    page->choosePeriod("今年");
    QCOMPARE(page->dDate1->date(), QDate(QDate::currentDate().year(), 1, 1));
    screenshot(page.get(), "pos-month");
}

void TstPosPages::dayAndDetailReports()
{
    // Today, 100 is settled, then 100 plus 12.5 for socks found by name is settled, and 100 is
    // suspended.
    sell({"6900000000011"}, true);
    sell({"6900000000011", "袜子"}, true);
    sell({"6900000000028"}, false);
    Open<TfrmPosDay> day(m_set->dm());
    day.show();
    LtGrid *grid = PageTest::gridOf(day.get());
    QCOMPARE(grid->rowCount(), 1);
    // Only settled sales count: 100 + 100 + 12.5 = 212.5.
    QCOMPARE(Money::fromVariant(grid->value(0, "SpMoney")), Money::fromString("212.5"));

    Open<TfrmPosSXCHDetail> detail(m_set->dm());
    detail.show();
    LtGrid *lines = PageTest::gridOf(detail.get());
    // The detail list starts on settled lines, three of them. All tickets give four lines, and
    // unsettled ones give only the 红/L line.
    QCOMPARE(lines->rowCount(), 3);
    detail->rbAll->click();
    QCOMPARE(lines->rowCount(), 4);
    detail->rbUnsettled->click();
    QCOMPARE(lines->rowCount(), 1);
}

QTEST_MAIN(TstPosPages)
#include "tst_pospages.moc"
