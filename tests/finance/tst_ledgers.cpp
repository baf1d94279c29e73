/*
 * Checks the ledger, opening-balance, partner-statement and bank-account logic directly against
 * the database without any page. Each test gets a fresh TestAccountSet with partners K1 and K2,
 * seeds documents through the LedgerFixtures helpers, then runs the ListQuery that Ledgers or
 * BankAccounts returns through the local rows helper and compares fields by lower-cased name.
 * Opening-balance tests go through InitMoney's check, add, load, update and remove, and expect
 * refusals either as an empty code or as an LtError. Concurrent edits are guarded by the rowVer
 * that load returns.
 */
#include "bankaccounts.h"
#include "initmoney.h"
#include "ledgerfixtures.h"
#include "ledgers.h"
#include "lterror.h"
#include "partnerstatement.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace LedgerFixtures;
using Ledgers::Side;
using Ledgers::SettleState;

namespace {

// Every row of a list query: field -> value, in the order of `orderBy`.
QList<QVariantMap> rows(Tdm &dm, const ListQuery &q, const QString &orderBy)
{
    // The orderBy column gives a stable order, so tests can index rows or compare lists directly.
    QSqlQuery r = dm.exec(ListSql::all(q, {orderBy, false}), q.values());
    QList<QVariantMap> out;
    while (r.next()) {
        QVariantMap m;
        for (int i = 0; i < r.record().count(); ++i)
            m.insert(r.record().fieldName(i).toLower(), r.value(i));
        out << m;
    }
    return out;
}

Money money(const QVariantMap &row, const char *field)
{
    return Money::fromVariant(row.value(QString::fromLatin1(field).toLower()));
}

QString text(const QVariantMap &row, const char *field)
{
    // Trimmed, so padding in a stored value does not affect string comparisons.
    return row.value(QString::fromLatin1(field).toLower()).toString().trimmed();
}

// billCode and rowVer are left unset, so add assigns a number; update callers must set both from
// load.
InitMoney::Balance balance(InitMoney::Type type, const QString &unit, double amount)
{
    InitMoney::Balance b;
    b.type = type;
    b.date = QDate(2026, 3, 1);
    b.inMan = "张三";
    b.unitCode = unit;
    // The unit name is the code plus a fixed suffix; no test compares it against the partner
    // table.
    b.theUnit = unit + "名";
    b.amount = Money::fromDouble(amount);
    return b;
}

} // namespace

class TstLedgers : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs once per backend row added by TestDb.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void openingBalanceChecks_data();
    void openingBalanceChecks();
    void onePartnerOneBalance();
    void balanceLockedOnceNamed();
    void statementStateFilters_data();
    void statementStateFilters();
    void statementPartnerAndEmployee();
    void ledgerSumsPerPartner();
    void agingBuckets_data();
    void agingBuckets();
    void agingTotalsPerPartner();
    void partnerStatementRunningBalance();
    void accountMovementsAndBalances();

private:
    void fillStatement();
    std::unique_ptr<TestAccountSet> m_set;
};

void TstLedgers::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // Both partners exist before any test, so opening balances and documents can name them.
    partner(m_set->dm(), "K1", "甲");
    partner(m_set->dm(), "K2", "乙");
}

void TstLedgers::openingBalanceChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("man");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // An empty expected message means check accepts the input.
    QTest::newRow("fine") << "YS.1" << "K1)甲" << "张三" << "100" << "";
    // A negative opening amount is allowed.
    QTest::newRow("negative accepted") << "YS.1" << "K1)甲" << "张三" << "-50" << "";
    // A code or amount made only of spaces counts as empty.
    QTest::newRow("no number") << " " << "K1)甲" << "张三" << "100" << "单据编号不能为空。";
    QTest::newRow("no partner") << "YS.1" << "" << "张三" << "100" << "往来单位名称不能为空。";
    QTest::newRow("no employee") << "YS.1" << "K1)甲" << "" << "100" << "经办人不能为空。";
    QTest::newRow("no amount") << "YS.1" << "K1)甲" << "张三" << " " << "期初金额不能为空。";
    QTest::newRow("zero") << "YS.1" << "K1)甲" << "张三" << "0.00" << "请输入期初金额。";
    // Text that is not a number reads as zero and gets the zero-amount message, not the empty one.
    QTest::newRow("not a number counts zero") << "YS.1" << "K1)甲" << "张三" << "abc" << "请输入期初金额。";
    // YS.9 is stored by the test itself, so with the final flag set, check refuses the existing
    // number.
    QTest::newRow("number stored") << "YS.9" << "K1)甲" << "张三" << "100" << "本单据已经保存，请新增另一张单据。";
}

void TstLedgers::openingBalanceChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, partner);
    QFETCH(QString, man);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    // The stored YS.9 belongs to K2, so K1 in the data rows never trips the
    // one-balance-per-partner rule.
    opening(m_set->dm(), 1, "YS.9", QDate(2026, 1, 1), "K2", 10);
    QCOMPARE(InitMoney::check(m_set->dm(), {code, partner, man, amount}, true), message);
}

void TstLedgers::onePartnerOneBalance()
{
    Tdm &dm = m_set->dm();
    const QString code = InitMoney::add(dm, balance(InitMoney::Receivable, "K1", 300), "admin");
    QVERIFY(code.startsWith("YS."));
    // A new balance starts with 0 settled, IsSH set and the operator recorded; type 1 is
    // receivable.
    QSqlQuery q = dm.exec("SELECT BillType, BillMoney, GetedMoney, IsSH, OperMan FROM ZlInitMoney WHERE BillCode = ?", {code});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(Money::fromVariant(q.value(1)), Money(300));
    QCOMPARE(Money::fromVariant(q.value(2)), Money(0));
    QVERIFY(q.value(3).toBool());
    QCOMPARE(q.value(4).toString(), QString("admin"));

    // Neither a second receivable nor a payable for the same partner.
    QVERIFY(InitMoney::add(dm, balance(InitMoney::Receivable, "K1", 50), "admin").isEmpty());
    QVERIFY(InitMoney::add(dm, balance(InitMoney::Payable, "K1", 50), "admin").isEmpty());
    QCOMPARE(InitMoney::partnerTaken(dm, "K1"), QString("提示：此往来单位的期初金额已经录入，请选择其它的往来单位。"));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlInitMoney").toInt(), 1);

    // Another partner gets a payable; moving it onto K1 by an edit is refused too.
    const QString other = InitMoney::add(dm, balance(InitMoney::Payable, "K2", 80), "admin");
    QVERIFY(other.startsWith("YF."));
    InitMoney::Balance stored;
    QVERIFY(InitMoney::load(dm, other, stored));
    // An update that moves a balance onto a partner who already has one throws the same
    // partner-taken message.
    InitMoney::Balance moved = balance(InitMoney::Payable, "K1", 80);
    moved.billCode = other;
    moved.rowVer = stored.rowVer;
    try {
        InitMoney::update(dm, moved, "admin");
        QFAIL("a partner got a second balance");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QString("提示：此往来单位的期初金额已经录入，请选择其它的往来单位。"));
    }
    InitMoney::Balance changed = balance(InitMoney::Payable, "K2", 95);
    changed.billCode = other;
    changed.rowVer = stored.rowVer;
    // The rowVer from load matches, so this update goes through and the amount becomes 95.
    InitMoney::update(dm, changed, "admin");
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT BillMoney FROM ZlInitMoney WHERE BillCode = ?", {other})), Money(95));
    // An editor still holding the version before that edit writes nothing.
    changed.rowVer = stored.rowVer;
    changed.amount = Money(70);
    QVERIFY_THROWS_EXCEPTION(LtError, InitMoney::update(dm, changed, "admin"));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT BillMoney FROM ZlInitMoney WHERE BillCode = ?", {other})), Money(95));
}

void TstLedgers::balanceLockedOnceNamed()
{
    Tdm &dm = m_set->dm();
    const QString ys = InitMoney::add(dm, balance(InitMoney::Receivable, "K1", 300), "admin");
    const QString yf = InitMoney::add(dm, balance(InitMoney::Payable, "K2", 200), "admin");
    // With nothing naming the balance, no lock reason is given.
    QVERIFY(InitMoney::lockedReason(dm, InitMoney::Receivable, ys, false).isEmpty());
    // A draft receipt naming it is enough.
    receipt(dm, "SXSK", "SK.1", QDate(2026, 3, 2), "K1", 100, 0, false);
    receiptLine(dm, "SXSK_2", "SK.1", 1, ys, 100);
    receipt(dm, "JHFK", "FK.1", QDate(2026, 3, 2), "K2", 100, 0, false);
    receiptLine(dm, "JHFK_2", "FK.1", 1, yf, 100);
    QCOMPARE(InitMoney::lockedReason(dm, InitMoney::Receivable, ys, false),
             QString("不能修改，原因：在销售收款单管理中已有本单据的收款记录"));
    // The boolean picks the delete wording over the modify wording.
    QCOMPARE(InitMoney::lockedReason(dm, InitMoney::Receivable, ys, true),
             QString("不能删除，原因：在销售收款单管理中已有本单据的收款记录"));
    // The payable side names the payment module instead of the receipt module.
    QCOMPARE(InitMoney::lockedReason(dm, InitMoney::Payable, yf, true),
             QString("不能删除，原因：在采购付款单管理中已有本单据的付款记录"));
    QVERIFY_THROWS_EXCEPTION(LtError, InitMoney::remove(dm, InitMoney::Receivable, ys));
    InitMoney::Balance b = balance(InitMoney::Receivable, "K1", 999);
    b.billCode = ys;
    InitMoney::Balance stored;
    QVERIFY(InitMoney::load(dm, ys, stored));
    b.rowVer = stored.rowVer;
    try {
        // The update is refused with the modify reason and the stored 300 stays.
        InitMoney::update(dm, b, "admin");
        QFAIL("a named balance changed");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QString("不能修改，原因：在销售收款单管理中已有本单据的收款记录"));
    }
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT BillMoney FROM ZlInitMoney WHERE BillCode = ?", {ys})), Money(300));

    // Once the line is gone the balance may go too.
    dm.exec("DELETE FROM SXSK_2");
    InitMoney::remove(dm, InitMoney::Receivable, ys);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlInitMoney WHERE BillCode = ?", {ys}).toInt(), 0);
}

void TstLedgers::fillStatement()
{
    Tdm &dm = m_set->dm();
    // In March, K1's open amounts are SX.1 0, SX.2 700, SX.3 -100 and ST.1 -200; K2 has ST.2 at 0
    // and YS.1 at 400. The draft, the February document and the purchase receipt stay out of every
    // receivable query for March.
    const QDate d(2026, 3, 10);
    document(dm, "SXCH", "SX.1", d, "K1", 1000, 100, 900);             // settled exactly
    document(dm, "SXCH", "SX.2", d, "K1", 1000, 0, 300);               // part paid
    document(dm, "SXCH", "SX.3", d, "K1", 500, 0, 600, true, "李四");   // over-paid
    document(dm, "SXTH", "ST.1", d, "K1", 200, 0, 0);                  // nothing refunded
    document(dm, "SXTH", "ST.2", d, "K2", 100, 0, 100);                // refunded
    opening(dm, 1, "YS.1", QDate(2026, 3, 1), "K2", 400);
    document(dm, "SXCH", "SX.8", d, "K1", 700, 0, 0, false);           // draft
    document(dm, "SXCH", "SX.9", QDate(2026, 2, 28), "K1", 700, 0, 0); // before the period
    document(dm, "CKJH", "JH.1", d, "K1", 50, 0, 0);                   // the other side
}

void TstLedgers::statementStateFilters_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("all") << int(SettleState::All) << QStringList{"SX.1", "SX.2", "SX.3", "ST.1", "ST.2", "YS.1"};
    // The return with nothing refunded stays unsettled, although it owes money back.
    QTest::newRow("unsettled") << int(SettleState::Unsettled) << QStringList{"SX.2", "ST.1", "YS.1"};
    // The over-paid SX.3 counts as settled, as do the exact SX.1 and the refunded ST.2.
    QTest::newRow("settled") << int(SettleState::Settled) << QStringList{"SX.1", "SX.3", "ST.2"};
}

void TstLedgers::statementStateFilters()
{
    QFETCH(int, state);
    QFETCH(QStringList, codes);
    fillStatement();
    // Fields in order: period start and end, partner, employee and settle state; empty strings
    // mean no filter.
    Ledgers::Filter f{QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, SettleState(state)};
    const QList<QVariantMap> list = rows(m_set->dm(), Ledgers::statement(m_set->dm(), Side::Receivable, f), "BillCode");
    QStringList got;
    for (const QVariantMap &r : list) {
        got << text(r, "BillCode");
        // The status column says what the filter decided.
        if (SettleState(state) != SettleState::All)
            QCOMPARE(text(r, "SettleState"), SettleState(state) == SettleState::Settled ? QString("已结算") : QString("未结算"));
        if (text(r, "BillCode") == "ST.1") {
            QCOMPARE(text(r, "BillType"), QString("销售退货单"));
            // Returns come out negative both as due and as open.
            QCOMPARE(money(r, "YMoney"), Money(-200));
            QCOMPARE(money(r, "NoGetMoney"), Money(-200));
        }
        if (text(r, "BillCode") == "SX.1") {
            // YMoney is the amount less the 100 in the NotGetMoney column: 1000 - 100 = 900, fully
            // covered by the 900 paid.
            QCOMPARE(money(r, "YMoney"), Money(900));
            QCOMPARE(money(r, "NoGetMoney"), Money(0));
        }
        if (text(r, "BillCode") == "YS.1") {
            QCOMPARE(text(r, "BillType"), QString("期初应收"));
            QCOMPARE(text(r, "Man"), QString("张三"));
            // An opening balance has nothing in the NotGetMoney column, so its whole 400 is open.
            QCOMPARE(money(r, "NotGetMoney"), Money(0));
            QCOMPARE(money(r, "NoGetMoney"), Money(400));
        }
    }
    // Rows arrive ordered by BillCode, so the expected list is sorted the same way before the
    // comparison.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(got, codes);
}

void TstLedgers::statementPartnerAndEmployee()
{
    fillStatement();
    Tdm &dm = m_set->dm();
    Ledgers::Filter f{QDate(2026, 3, 1), QDate(2026, 3, 31), "K2", {}, SettleState::All};
    // K2 has ST.2 and YS.1.
    QCOMPARE(rows(dm, Ledgers::statement(dm, Side::Receivable, f), "BillCode").size(), 2);
    f.unitCode.clear();
    f.man = "李四";
    const QList<QVariantMap> list = rows(dm, Ledgers::statement(dm, Side::Receivable, f), "BillCode");
    // Only SX.3 was created with the second employee.
    QCOMPARE(list.size(), 1);
    QCOMPARE(text(list.first(), "BillCode"), QString("SX.3"));
    // The payable side reads purchase receipts only.
    f.man.clear();
    // Clearing the employee filter makes the payable query read only JH.1.
    const QList<QVariantMap> payable = rows(dm, Ledgers::statement(dm, Side::Payable, f), "BillCode");
    QCOMPARE(payable.size(), 1);
    QCOMPARE(text(payable.first(), "BillType"), QString("采购入库单"));
}

void TstLedgers::ledgerSumsPerPartner()
{
    fillStatement();
    Tdm &dm = m_set->dm();
    Ledgers::Filter f{QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, SettleState::All};
    QList<QVariantMap> list = rows(dm, Ledgers::ledger(dm, Side::Receivable, f), "UnitCode");
    QCOMPARE(list.size(), 2);
    QCOMPARE(text(list[0], "UnitCode"), QString("K1"));
    QCOMPARE(money(list[0], "BillMoney"), Money(2300));   // 1000 + 1000 + 500 - 200
    // Only SX.1 carries the 100 in NotGetMoney, so YMoney is 2300 - 100 = 2200.
    QCOMPARE(money(list[0], "NotGetMoney"), Money(100));
    QCOMPARE(money(list[0], "YMoney"), Money(2200));
    // Paid amounts 900 + 300 + 600 + 0.
    QCOMPARE(money(list[0], "GetedMoney"), Money(1800));
    QCOMPARE(money(list[0], "NoGetMoney"), Money(400));   // 0 + 700 - 100 - 200
    QCOMPARE(money(list[1], "YMoney"), Money(300));       // 400 - 100
    f.state = SettleState::Unsettled;
    list = rows(dm, Ledgers::ledger(dm, Side::Receivable, f), "UnitCode");
    // 1000 - 200 = 800 from the unsettled K1 rows.
    QCOMPARE(money(list[0], "YMoney"), Money(800));       // SX.2 and ST.1
    QCOMPARE(money(list[1], "YMoney"), Money(400));       // YS.1
}

void TstLedgers::agingBuckets_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("bucket");
    // Aged on 2026-03-31.
    QTest::newRow("same day") << QDate(2026, 3, 31) << "Days30";
    // Ages are whole days up to the aging date: 0-30, 31-60, 61-90, then over 90.
    QTest::newRow("30 days") << QDate(2026, 3, 1) << "Days30";
    QTest::newRow("31 days") << QDate(2026, 2, 28) << "Days60";
    QTest::newRow("60 days") << QDate(2026, 1, 30) << "Days60";
    QTest::newRow("61 days") << QDate(2026, 1, 29) << "Days90";
    QTest::newRow("90 days") << QDate(2025, 12, 31) << "Days90";
    QTest::newRow("91 days") << QDate(2025, 12, 30) << "DaysOver";
    QTest::newRow("a year") << QDate(2025, 3, 31) << "DaysOver";
    // A document dated after the aging date is left out, so the list is empty.
    QTest::newRow("after the day") << QDate(2026, 4, 1) << "";
}

void TstLedgers::agingBuckets()
{
    QFETCH(QDate, date);
    QFETCH(QString, bucket);
    Tdm &dm = m_set->dm();
    document(dm, "SXCH", "SX.1", date, "K1", 250, 50, 80); // open 120
    // Aging takes one date and no period, so a document of any earlier date is counted.
    const QList<QVariantMap> list = rows(dm, Ledgers::aging(dm, Side::Receivable, QDate(2026, 3, 31)), "UnitCode");
    if (bucket.isEmpty()) {
        QVERIFY(list.isEmpty());
        return;
    }
    QCOMPARE(list.size(), 1);
    // The open 120 lands in exactly one bucket and every other bucket reads zero.
    for (const char *b : {"Days30", "Days60", "Days90", "DaysOver"})
        QCOMPARE(money(list.first(), b), QLatin1String(b) == bucket ? Money(120) : Money(0));
    QCOMPARE(money(list.first(), "NoGetMoney"), Money(120));
}

void TstLedgers::agingTotalsPerPartner()
{
    Tdm &dm = m_set->dm();
    document(dm, "SXCH", "SX.1", QDate(2026, 3, 20), "K1", 1000, 0, 400); // 600 in 0-30
    document(dm, "SXTH", "ST.1", QDate(2026, 3, 25), "K1", 100, 0, 0);    // -100 in 0-30
    opening(dm, 1, "YS.1", QDate(2025, 10, 1), "K1", 300, 100);           // 200 over 90
    document(dm, "SXCH", "SX.2", QDate(2026, 2, 10), "K2", 500, 0, 500);  // settled: K2 left out
    document(dm, "SXCH", "SX.3", QDate(2026, 2, 10), "K1", 90, 0, 0, false); // draft
    const QList<QVariantMap> list = rows(dm, Ledgers::aging(dm, Side::Receivable, QDate(2026, 3, 31)), "UnitCode");
    // K2's document is settled, leaving nothing open, so K2 has no row; the draft adds nothing to
    // K1.
    QCOMPARE(list.size(), 1);
    // 600 open on SX.1 less the 100 owed back on ST.1.
    QCOMPARE(money(list[0], "Days30"), Money(500));
    QCOMPARE(money(list[0], "Days60"), Money(0));
    // The opening balance's sixth argument is the settled part: 300 - 100 = 200, dated more than
    // 90 days back.
    QCOMPARE(money(list[0], "DaysOver"), Money(200));
    QCOMPARE(money(list[0], "NoGetMoney"), Money(700));
    // Footer sums over the same query must equal the single row's figures.
    const QMap<QString, Money> sums = ListSql::footerSums(dm.db(), Ledgers::aging(dm, Side::Receivable, QDate(2026, 3, 31)),
                                                          {"Days30", "DaysOver", "NoGetMoney"});
    QCOMPARE(sums.value("NoGetMoney"), Money(700));
    QCOMPARE(sums.value("DaysOver"), Money(200));
}

void TstLedgers::partnerStatementRunningBalance()
{
    Tdm &dm = m_set->dm();
    // A cash account with zero amounts, used only as the account of the receipts.
    const int acc = bank(dm, "现金", 0, 0);
    opening(dm, 1, "YS.1", QDate(2026, 1, 5), "K1", 400);
    document(dm, "SXCH", "SX.1", QDate(2026, 2, 10), "K1", 1000, 0, 0);
    receipt(dm, "SXSK", "SK.1", QDate(2026, 2, 20), "K1", 300, acc);
    document(dm, "SXCH", "SX.2", QDate(2026, 3, 5), "K1", 550, 50, 0);
    document(dm, "SXTH", "ST.1", QDate(2026, 3, 10), "K1", 100, 0, 0);
    receipt(dm, "SXSK", "SK.2", QDate(2026, 3, 15), "K1", 600, acc);
    receipt(dm, "SXSK", "SK.3", QDate(2026, 3, 16), "K1", 999, acc, false); // draft
    document(dm, "SXCH", "SX.3", QDate(2026, 3, 6), "K2", 800, 0, 0);       // another partner
    document(dm, "SXCH", "SX.4", QDate(2026, 4, 1), "K1", 800, 0, 0);       // after the period

    const PartnerStatement::Statement s
        = PartnerStatement::build(dm, Side::Receivable, "K1", QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(s.theUnit, QString("甲"));
    // Everything dated before the period start builds the opening balance; receipts lower it even
    // though SX.1 records nothing paid.
    QCOMPARE(s.opening, Money(1100)); // 400 + 1000 - 300
    // Only K1's posted items in March: the draft SK.3, K2's SX.3 and the April SX.4 are left out.
    QCOMPARE(s.lines.size(), 3);
    QCOMPARE(s.lines[0].billCode, QString("SX.2"));
    // 550 less the 50 in the NotGetMoney column.
    QCOMPARE(s.lines[0].due, Money(500));
    // Each line's balance is the previous balance plus due minus settled, in date order: 1100 +
    // 500 = 1600.
    QCOMPARE(s.lines[0].balance, Money(1600));
    QCOMPARE(s.lines[1].billCode, QString("ST.1"));
    QCOMPARE(s.lines[1].due, Money(-100));
    QCOMPARE(s.lines[1].balance, Money(1500));
    QCOMPARE(s.lines[2].billCode, QString("SK.2"));
    QCOMPARE(s.lines[2].billType, QString("销售收款单"));
    QCOMPARE(s.lines[2].settled, Money(600));
    QCOMPARE(s.lines[2].balance, Money(900));
    // Totals cover the period's lines only: due 500 - 100 = 400 and settled 600, so closing is
    // 1100 + 400 - 600 = 900.
    QCOMPARE(s.totalDue, Money(400));
    QCOMPARE(s.totalSettled, Money(600));
    QCOMPARE(s.closing, Money(900));

    // The payable side: purchase receipts, returns and payments.
    document(dm, "CKJH", "JH.1", QDate(2026, 3, 2), "K2", 300, 0, 0);
    receipt(dm, "JHFK", "FK.1", QDate(2026, 3, 3), "K2", 120, acc);
    const PartnerStatement::Statement p
        = PartnerStatement::build(dm, Side::Payable, "K2", QDate(2026, 3, 1), QDate(2026, 3, 31));
    // K2 has nothing payable before March, so 300 due less 120 paid leaves 180.
    QCOMPARE(p.opening, Money(0));
    QCOMPARE(p.lines.size(), 2);
    QCOMPARE(p.closing, Money(180));
}

void TstLedgers::accountMovementsAndBalances()
{
    Tdm &dm = m_set->dm();
    // The first account's two stored amounts give the 1300 balance below, whatever the movements.
    const int a = bank(dm, "工行", "1000", "300");
    const int b = bank(dm, "现金", "250", QVariant()); // new: never moved
    feeBill(dm, "SRDJ", "SR.1", QDate(2026, 3, 3), 500, a);
    feeBill(dm, "ZCDJ", "ZC.1", QDate(2026, 3, 4), 200, a);
    feeBill(dm, "ZCDJ", "ZC.2", QDate(2026, 3, 4), 70, a, false); // draft
    feeBill(dm, "SRDJ", "SR.2", QDate(2026, 4, 1), 90, a);        // after the period
    receipt(dm, "SXSK", "SK.1", QDate(2026, 3, 5), "K1", 300, b);
    receipt(dm, "JHFK", "FK.1", QDate(2026, 3, 31), "K2", 50, b);

    ListQuery q = BankAccounts::movements(dm, QDate(2026, 3, 1), QDate(2026, 3, 31));
    QList<QVariantMap> list = rows(dm, q, "BillCode");
    QStringList got;
    for (const QVariantMap &r : list)
        got << text(r, "BillCode") + "|" + text(r, "MoveType") + "|" + money(r, "MoveMoney").toString();
    QCOMPARE(got, QStringList({"FK.1|采购支出|-50", "SK.1|销售收入|300", "SR.1|日常收入|500",
                               "ZC.1|日常支出|-200"}));
    // Narrowing to account a leaves SR.1 and ZC.1: 500 - 200 = 300.
    q.filter = BankAccounts::accountFilter(a);
    QCOMPARE(rows(dm, q, "BillCode").size(), 2);
    QCOMPARE(ListSql::footerSums(dm.db(), q, {"MoveMoney"}).value("MoveMoney"), Money(300));

    // Ordered by id, so the first account created comes first.
    list = rows(dm, BankAccounts::balances(), "iID");
    QCOMPARE(list.size(), 2);
    QCOMPARE(money(list[0], "BMoney"), Money(1300));
    // The null second amount reads as zero, and the balance is the 250 alone.
    QCOMPARE(money(list[1], "BankMoney"), Money(0));
    QCOMPARE(money(list[1], "BMoney"), Money(250));
    // Each choice begins with the account id and ")"; idOf reads that id back from the text.
    QCOMPARE(BankAccounts::choices(dm).first(), QString("%1)工行)工行-001").arg(a));
    QCOMPARE(BankAccounts::idOf(BankAccounts::choices(dm).last()), b);
}

QTEST_GUILESS_MAIN(TstLedgers)
#include "tst_ledgers.moc"
