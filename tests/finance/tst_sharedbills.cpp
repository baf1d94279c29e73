#include "billfixtures.h"
#include "billstore.h"
#include "billtotals.h"
#include "posfixtures.h"
#include "posstore.h"
#include "posting.h"
#include "settlement.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>

using namespace BillFixtures;

// Stations and windows meeting on one bill: an editor and a list page, two tills,
// a receipt and the bill it settles. Each case is what a shop with several
// stations does, on both backends (SQLite serialises every writer; the server
// edition locks rows, so the checks must run after the locks).
class TstSharedBills : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void editsApplyToTheVersionLoaded();
    void totalsFollowTheStoredLines();
    void moneyNeverLandsOnABillThatIsGone();
    void checksRunUnderTheLock_data();
    void checksRunUnderTheLock();
    void manyStationsNeverDeadlock_data();
    void manyStationsNeverDeadlock();
    void hostileValuesNeverReachTheDatabase();

private:
    Tdm &dm() { return m_set->dm(); }
    int account();
    Money bankMoney(int id);
    Money column(const QString &table, const QString &column, const QString &code);
    QString storeAs(Tdm &dm, const QString &unit, const QList<L> &lines);
    Bill settlementBill(BillKind kind, int bankId, const QList<QPair<QString, Money>> &items);
    Bill feeBill(BillKind kind, int bankId, const QList<Money> &amounts);

    std::unique_ptr<TestAccountSet> m_set;
};

void TstSharedBills::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

int TstSharedBills::account()
{
    dm().exec("INSERT INTO ZlBank (BankName, BankCode, BankMoney, BankInitMoney) VALUES (?, ?, 0, 0)", {"工行", "6222"});
    return dm().scalar("SELECT MAX(iID) FROM ZlBank").toInt();
}

Money TstSharedBills::bankMoney(int id)
{
    return Money::fromVariant(dm().scalar("SELECT BankMoney FROM ZlBank WHERE iID = ?", {id}));
}

Money TstSharedBills::column(const QString &table, const QString &name, const QString &code)
{
    return Money::fromVariant(dm().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode = ?").arg(name, table), {code}));
}

// A sales issue of partner `unit` on warehouse 1.
QString TstSharedBills::storeAs(Tdm &on, const QString &unit, const QList<L> &lines)
{
    Bill b(BillKind::SXCH);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 1);
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = unit;
    b.header.theUnit = unit + QStringLiteral("名");
    b.header.ckId = 1;
    for (int i = 0; i < lines.size(); ++i) {
        BillLine &l = b.lines[i];
        l.spCode = QString::fromUtf8(lines.at(i).code);
        l.spName = l.spCode;
        l.spColor = QString::fromUtf8(lines.at(i).color);
        l.spSize = QString::fromUtf8(lines.at(i).size);
        l.setNumber(BillLine::Qty, QString::number(lines.at(i).qty));
        l.setNumber(BillLine::Price, QString::number(lines.at(i).price));
        l.setNumber(BillLine::Jk, QStringLiteral("1"));
    }
    return BillStore::saveNew(on, b, QStringLiteral("admin"));
}

Bill TstSharedBills::settlementBill(BillKind kind, int bankId, const QList<QPair<QString, Money>> &items)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 5);
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("K00001");
    b.header.theUnit = QStringLiteral("甲");
    b.header.bankId = bankId;
    for (int i = 0; i < items.size(); ++i) {
        BillLine &l = b.lines[i];
        l.item = items.at(i).first;
        l.itemType = findSettledItem(kind, {}, l.item)->typeText;
        l.spMoney = items.at(i).second;
        l.moneyBlank = false;
        l.itemKnown = true;
    }
    b.recalc();
    return b;
}

Bill TstSharedBills::feeBill(BillKind kind, int bankId, const QList<Money> &amounts)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 5);
    b.header.man = QStringLiteral("张三");
    b.header.bankId = bankId;
    for (int i = 0; i < amounts.size(); ++i) {
        b.lines[i].item = QStringLiteral("费用%1").arg(i + 1);
        b.lines[i].spMoney = amounts.at(i);
        b.lines[i].moneyBlank = false;
    }
    b.recalc();
    return b;
}

// Station A edits a draft; B deletes it; C's new bill gets the freed number. A's
// save must not land on C's bill. Two stations editing one draft: the first save
// wins, the second is told. A list or an editor holding an older version writes nothing.
void TstSharedBills::editsApplyToTheVersionLoaded()
{
    auto b = m_set->openAnother();
    auto c = m_set->openAnother();
    const QString code = storeAs(dm(), "K1", {{"A", "红", "M", 2, 10}});
    std::optional<Bill> a = BillStore::load(dm(), BillKind::SXCH, code);
    QVERIFY(a);

    BillStore::deleteBill(*b, BillKind::SXCH, code, BillStore::version(*b, BillKind::SXCH, code));
    QCOMPARE(storeAs(*c, "K2", {{"B", "蓝", "L", 7, 30}}), code);
    a->header.unitCode = QStringLiteral("K1");
    a->lines[0].setNumber(BillLine::Qty, QStringLiteral("5"));
    try {
        BillStore::saveEdited(dm(), *a, QStringLiteral("一号"));
        QFAIL("an edit landed on another bill of the same number");
    } catch (const BillChangedError &e) {
        QCOMPARE(e.message(), BillStoreMessages::ChangedElsewhere);
    }
    std::optional<Bill> stored = BillStore::load(dm(), BillKind::SXCH, code);
    QCOMPARE(stored->header.unitCode, QStringLiteral("K2"));
    QCOMPARE(stored->storedLines().size(), 1);
    QCOMPARE(stored->lines[0].spCode, QStringLiteral("B"));
    QCOMPARE(stored->header.billMoney, Money(210));

    // Two stations on one draft.
    std::optional<Bill> first = BillStore::load(dm(), BillKind::SXCH, code);
    std::optional<Bill> second = BillStore::load(*b, BillKind::SXCH, code);
    first->header.note = QStringLiteral("一号改的");
    BillStore::saveEdited(dm(), *first, QStringLiteral("一号"));
    second->header.note = QStringLiteral("二号改的");
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::saveEdited(*b, *second, QStringLiteral("二号")));
    QCOMPARE(BillStore::load(dm(), BillKind::SXCH, code)->header.note, QStringLiteral("一号改的"));
    // The window that saved goes on with its own version: delete a line, then save again.
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::deleteLine(*b, BillKind::SXCH, code, 1, second->header.rowVer));
    first->lines[1].spCode = QStringLiteral("C");
    first->lines[1].spName = QStringLiteral("C");
    first->lines[1].spColor = QStringLiteral("白");
    first->lines[1].spSize = QStringLiteral("S");
    const std::pair<BillLine::Cell, const char *> typed[] = {{BillLine::Qty, "1"}, {BillLine::Price, "5"}, {BillLine::Jk, "1"}};
    for (const auto &[cell, text] : typed)
        first->lines[1].setNumber(cell, QString::fromLatin1(text));
    BillStore::saveEdited(dm(), *first, QStringLiteral("一号"));
    first->header.rowVer = BillStore::deleteLine(dm(), BillKind::SXCH, code, first->lines[0].sh, first->header.rowVer);
    first->lines.removeFirst();
    BillStore::saveEdited(dm(), *first, QStringLiteral("一号"));
    QCOMPARE(column("SXCH", "BillMoney", code), Money(5));
    // A list showing an older version deletes nothing.
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::deleteBill(*b, BillKind::SXCH, code, second->header.rowVer));
    QVERIFY(BillStore::exists(dm(), BillKind::SXCH, code));

    // A bill stored before versions existed (no RowVer) is edited once, by one station.
    dm().exec("UPDATE SXCH SET RowVer = NULL WHERE BillCode = ?", {code});
    std::optional<Bill> old1 = BillStore::load(dm(), BillKind::SXCH, code);
    std::optional<Bill> old2 = BillStore::load(*b, BillKind::SXCH, code);
    QCOMPARE(old1->header.rowVer, 0);
    BillStore::saveEdited(dm(), *old1, QStringLiteral("一号"));
    QVERIFY(old1->header.rowVer != 0);
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::saveEdited(*b, *old2, QStringLiteral("二号")));

    // The register: of two tills holding one recalled ticket, one saves.
    PosFixtures::addGoods(dm());
    PosTicket t = PosFixtures::ticket(dm(), {"6900000000011", "6900000000028"});
    const QString ticket = PosStore::save(dm(), t, false, Money(), "admin");
    std::optional<PosTicket> till1 = PosStore::load(dm(), ticket), till2 = PosStore::load(*b, ticket);
    till1->setQty(0, Money(3));
    PosStore::save(dm(), *till1, false, Money(), "admin");
    try {
        PosStore::save(*b, *till2, true, till2->total(), "admin");
        QFAIL("a recalled ticket saved over another till's change");
    } catch (const PosStateError &e) {
        QCOMPARE(e.message(), PosMessages::SettledElsewhere);
    }
    QCOMPARE(PosFixtures::stockOf(dm(), "A", "红", "M"), Money());
    QVERIFY_THROWS_EXCEPTION(PosStateError, PosStore::deleteStored(*b, ticket, till2->rowVer));
    PosStore::deleteStored(dm(), ticket, till1->rowVer);
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM SXPOS_2").toInt(), 0);
}

// A line deleted from a stored bill takes its share of the header's totals with it,
// and audit, settlement and POS settlement move only what the stored lines say,
// even when a header was left stale by another program.
void TstSharedBills::totalsFollowTheStoredLines()
{
    const int bank = account();
    const QString sale1 = storeAs(dm(), "K00001", {{"A", "红", "M", 60, 10}});
    const QString sale2 = storeAs(dm(), "K00001", {{"A", "红", "L", 40, 10}});
    Posting::audit(dm(), BillKind::SXCH, sale1, "admin");
    Posting::audit(dm(), BillKind::SXCH, sale2, "admin");

    // A receipt of 1,000 loses its 400 line, is closed and audited from the list.
    Bill receipt = settlementBill(BillKind::SXSK, bank, {{sale1, Money(600)}, {sale2, Money(400)}});
    const QString sk = BillStore::saveNew(dm(), receipt, "admin");
    QCOMPARE(column("SXSK", "GetedMoney", sk), Money(1000));
    BillStore::deleteLine(dm(), BillKind::SXSK, sk, receipt.lines[1].sh, receipt.header.rowVer);
    QCOMPARE(column("SXSK", "GetedMoney", sk), Money(600));
    Settlement::audit(dm(), BillKind::SXSK, sk, "admin");
    QCOMPARE(bankMoney(bank), Money(600));
    QCOMPARE(column("SXCH", "GetedMoney", sale1), Money(600));
    QCOMPARE(column("SXCH", "GetedMoney", sale2), Money());
    Settlement::unaudit(dm(), BillKind::SXSK, sk, "admin");
    QCOMPARE(bankMoney(bank), Money());

    // Income: the same with fee lines.
    Bill income = feeBill(BillKind::SRDJ, bank, {Money(600), Money(400)});
    const QString sr = BillStore::saveNew(dm(), income, "admin");
    BillStore::deleteLine(dm(), BillKind::SRDJ, sr, income.lines[1].sh, income.header.rowVer);
    QCOMPARE(column("SRDJ", "BillMoney", sr), Money(600));
    Settlement::audit(dm(), BillKind::SRDJ, sr, "admin");
    QCOMPARE(bankMoney(bank), Money(600));

    // A sales bill: what is receivable is what is posted.
    const QString sale3 = storeAs(dm(), "K00001", {{"B", "蓝", "M", 6, 100}, {"B", "蓝", "L", 4, 100}});
    std::optional<Bill> loaded = BillStore::load(dm(), BillKind::SXCH, sale3);
    BillStore::deleteLine(dm(), BillKind::SXCH, sale3, loaded->lines[1].sh, loaded->header.rowVer);
    QCOMPARE(column("SXCH", "BillMoney", sale3), Money(600));
    QCOMPARE(column("SXCH", "BillQty", sale3), Money(6));

    // Headers written wrong by some other tool: the audit takes the lines.
    dm().exec("UPDATE SXCH SET BillMoney = 1000, BillQty = 10 WHERE BillCode = ?", {sale3});
    Posting::audit(dm(), BillKind::SXCH, sale3, "admin");
    QCOMPARE(column("SXCH", "BillMoney", sale3), Money(600));
    QCOMPARE(stock(dm(), 1, "B", "蓝", "M").count, Money(-6));
    QCOMPARE(stock(dm(), 1, "B", "蓝", "L").exists, false);
    Bill again = settlementBill(BillKind::SXSK, bank, {{sale3, Money(250)}});
    const QString sk2 = BillStore::saveNew(dm(), again, "admin");
    dm().exec("UPDATE SXSK SET GetedMoney = 9999 WHERE BillCode = ?", {sk2});
    Settlement::audit(dm(), BillKind::SXSK, sk2, "admin");
    QCOMPARE(bankMoney(bank), Money(850));
    QCOMPARE(column("SXSK", "GetedMoney", sk2), Money(250));

    // A recalled ticket loses a line; settling it from the list takes the lines' amount.
    PosFixtures::addGoods(dm());
    PosTicket t = PosFixtures::ticket(dm(), {"6900000000011", "6900000000028"});
    const QString pos = PosStore::save(dm(), t, false, Money(), "admin");
    std::optional<PosTicket> recalled = PosStore::load(dm(), pos);
    PosStore::deleteLine(dm(), pos, recalled->lines.at(1), recalled->rowVer);
    QCOMPARE(column("SXPOS", "BillYsMoney", pos), Money(100));
    dm().exec("UPDATE SXPOS SET BillYsMoney = 200 WHERE BillCode = ?", {pos});
    PosStore::settleStored(dm(), pos);
    QCOMPARE(column("SXPOS", "GetedMoney", pos), Money(100));
    QCOMPARE(column("SXPOS", "BillYsMoney", pos), Money(100));
}

// The sequence that once left money in the bank for a deleted bill: a receipt editor
// picks an audited bill; the list un-audits it meanwhile; the receipt is saved and
// audited; the bill is deleted.
void TstSharedBills::moneyNeverLandsOnABillThatIsGone()
{
    const int bank = account();
    auto list = m_set->openAnother();
    const QString sale = storeAs(dm(), "K00001", {{"A", "红", "M", 10, 100}});
    Posting::audit(dm(), BillKind::SXCH, sale, "admin");
    Bill receipt = settlementBill(BillKind::SXSK, bank, {{sale, Money(1000)}});

    Posting::unaudit(*list, BillKind::SXCH, sale, "admin");
    const QString sk = BillStore::saveNew(dm(), receipt, "admin");
    try {
        Settlement::audit(dm(), BillKind::SXSK, sk, "admin");
        QFAIL("a receipt settled an unaudited bill");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), SettlementMessages::ItemUnaudited.arg(sale));
    }
    QCOMPARE(bankMoney(bank), Money());
    QVERIFY(!BillStore::isAudited(dm(), BillKind::SXSK, sk));
    // While a receipt names it, audited or not, the bill stays.
    try {
        BillStore::deleteBill(*list, BillKind::SXCH, sale, BillStore::version(*list, BillKind::SXCH, sale));
        QFAIL("a bill named by a receipt was deleted");
    } catch (const BillChangedError &e) {
        QCOMPARE(e.message(), BillStoreMessages::NamedBySettlement);
    }
    // Audited again, it can be settled; settled, it can be neither un-audited nor deleted.
    Posting::audit(*list, BillKind::SXCH, sale, "admin");
    Settlement::audit(dm(), BillKind::SXSK, sk, "admin");
    QCOMPARE(bankMoney(bank), Money(1000));
    QVERIFY_THROWS_EXCEPTION(PostingError, Posting::unaudit(*list, BillKind::SXCH, sale, "admin"));
    // Undone in order, everything can go.
    Settlement::unaudit(dm(), BillKind::SXSK, sk, "admin");
    BillStore::deleteBill(dm(), BillKind::SXSK, sk, BillStore::version(dm(), BillKind::SXSK, sk));
    Posting::unaudit(*list, BillKind::SXCH, sale, "admin");
    BillStore::deleteBill(*list, BillKind::SXCH, sale, BillStore::version(*list, BillKind::SXCH, sale));
    QCOMPARE(bankMoney(bank), Money());
}

namespace {

// One station's action, run on its own connection in a thread so that it can wait
// for the lock another station holds.
class Station : public QThread
{
public:
    Station(TestAccountSet &set, std::function<void(Tdm &)> work) : m_set(set), m_work(std::move(work)) {}
    QString failure;

protected:
    void run() override
    {
        auto dm = m_set.openAnother();
        try {
            m_work(*dm);
        } catch (const LtError &e) {
            failure = e.message();
        }
        dm->close();
    }

private:
    TestAccountSet &m_set;
    std::function<void(Tdm &)> m_work;
};

using Action = std::function<void(Tdm &)>;
struct LockCase
{
    // Run inside an open transaction of the first station, which commits only after
    // the second station has started and is waiting.
    std::function<void(Tdm &, QMap<QString, QString> &)> setUp;
    std::function<Action(const QMap<QString, QString> &)> held;
    std::function<Action(const QMap<QString, QString> &)> waiting;
    QString refusal;
};

} // namespace

Q_DECLARE_METATYPE(LockCase)

void TstSharedBills::checksRunUnderTheLock_data()
{
    QTest::addColumn<LockCase>("c");
    const auto sale = [this](Tdm &on, const QList<L> &lines) { return storeAs(on, "K00001", lines); };
    (void)sale;

    QTest::newRow("un-audit waits for the receipt settling the bill")
        << LockCase{[=, this](Tdm &on, QMap<QString, QString> &v) {
                        v["sale"] = sale(on, {{"A", "红", "M", 1, 100}});
                        Posting::audit(on, BillKind::SXCH, v["sale"], "admin");
                        v["bank"] = QString::number(account());
                        Bill r = settlementBill(BillKind::SXSK, v["bank"].toInt(), {{v["sale"], Money(100)}});
                        v["receipt"] = BillStore::saveNew(on, r, "admin");
                    },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Settlement::audit(on, BillKind::SXSK, v["receipt"], "admin"); });
               },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Posting::unaudit(on, BillKind::SXCH, v["sale"], "admin"); });
               },
               documentKind(BillKind::SXCH).settledMessage};

    QTest::newRow("settling waits for the un-audit of the bill")
        << LockCase{[=, this](Tdm &on, QMap<QString, QString> &v) {
                        v["sale"] = sale(on, {{"A", "红", "M", 1, 100}});
                        Posting::audit(on, BillKind::SXCH, v["sale"], "admin");
                        v["bank"] = QString::number(account());
                    },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Posting::unaudit(on, BillKind::SXCH, v["sale"], "admin"); });
               },
               [this](const QMap<QString, QString> &v) {
                   return Action([this, v](Tdm &on) {
                       Bill r = settlementBill(BillKind::SXSK, v["bank"].toInt(), {{v["sale"], Money(100)}});
                       Settlement::audit(on, BillKind::SXSK, BillStore::saveNew(on, r, "admin"), "admin");
                   });
               },
               SettlementMessages::ItemUnaudited.arg(QStringLiteral("%sale"))};

    QTest::newRow("two tills sell the last five")
        << LockCase{[=, this](Tdm &on, QMap<QString, QString> &v) {
                        on.settings().ifZeroStock = 1;
                        const QString in = store(on, BillKind::CKJH, 1, {{"A", "红", "M", 5, 10}});
                        Posting::audit(on, BillKind::CKJH, in, "admin");
                        v["first"] = sale(on, {{"A", "红", "M", 5, 100}});
                        v["second"] = sale(on, {{"A", "红", "M", 5, 100}});
                    },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Posting::audit(on, BillKind::SXCH, v["first"], "admin"); });
               },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Posting::audit(on, BillKind::SXCH, v["second"], "admin"); });
               },
               QStringLiteral("以下商品库存不足，系统设置不允许负库存，不能执行此操作：\n第1行 A 红/M：库存 0，出库 5")};

    QTest::newRow("a line is not deleted from a bill being audited")
        << LockCase{[=, this](Tdm &on, QMap<QString, QString> &v) {
                        v["sale"] = sale(on, {{"A", "红", "M", 1, 100}, {"A", "红", "L", 1, 100}});
                        v["version"] = QString::number(BillStore::version(on, BillKind::SXCH, v["sale"]));
                    },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { Posting::audit(on, BillKind::SXCH, v["sale"], "admin"); });
               },
               [](const QMap<QString, QString> &v) {
                   return Action([v](Tdm &on) { BillStore::deleteLine(on, BillKind::SXCH, v["sale"], 2, v["version"].toInt()); });
               },
               BillStoreMessages::AuditedMeanwhile};
}

// Station one holds its transaction open while station two starts the conflicting
// action, which must wait for the lock and then see what station one committed.
void TstSharedBills::checksRunUnderTheLock()
{
    QFETCH(LockCase, c);
    QMap<QString, QString> v;
    c.setUp(dm(), v);
    Station second(*m_set, c.waiting(v));
    {
        Transaction tr(dm().db(), dm().dialect());
        c.held(v)(dm());
        second.start();
        // It waits for the lock instead of deciding on what was there before.
        QVERIFY(!second.wait(700));
        tr.commit();
    }
    QVERIFY(second.wait(30000));
    QString refusal = c.refusal;
    refusal.replace(QStringLiteral("%sale"), v.value("sale"));
    QCOMPARE(second.failure, refusal);
    dm().settings().ifZeroStock = 0;
    // What the stock and the money say afterwards is what station one did alone.
    if (v.contains("first"))
        QCOMPARE(stock(dm(), 1, "A").count, Money());
    if (v.contains("receipt"))
        QVERIFY(BillStore::isAudited(dm(), BillKind::SXCH, v["sale"]));
}

void TstSharedBills::manyStationsNeverDeadlock_data()
{
    QTest::addColumn<bool>("guarded");
    QTest::newRow("posted by the database") << false;
    QTest::newRow("with the stock guards") << true;
}

// Four stations audit and un-audit transfers between two warehouses in both
// directions, sales and purchases of the same goods, all at once. No deadlock or
// lock timeout reaches a station, and the stock ends as posting every audited bill
// once gives.
void TstSharedBills::manyStationsNeverDeadlock()
{
    QFETCH(bool, guarded);
    Tdm &dm = this->dm();
    QList<L> goods;
    static const char *colors[] = {"红", "蓝", "白", "黑", "灰"};
    static const char *sizes[] = {"S", "M", "L", "XL"};
    for (const char *c : colors)
        for (const char *s : sizes)
            goods << L{"T", c, s, 1, 10};
    // Plenty on both sides, so the guards never refuse.
    for (int ck : {1, 2}) {
        QList<L> stockUp = goods;
        for (L &l : stockUp)
            l.qty = 1000;
        Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, ck, stockUp), "admin");
    }
    dm.settings().ifZeroStock = guarded ? 1 : 0;

    constexpr int stations = 4, billsEach = 6, rounds = 3;
    QList<QStringList> bills(stations);
    QList<QPair<BillKind, QString>> kinds;
    for (int s = 0; s < stations; ++s) {
        for (int i = 0; i < billsEach; ++i) {
            QList<L> lines = goods;
            // Each bill lists the goods in its own order.
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            const bool forth = (s + i) % 2 == 0;
            if (i % 3 == 2)
                bills[s] << store(dm, BillKind::SXCH, forth ? 1 : 2, lines.mid(0, 10));
            else
                bills[s] << store(dm, BillKind::CKDB, forth ? 1 : 2, lines, forth ? 2 : 1);
        }
    }
    QList<Station *> running;
    for (int s = 0; s < stations; ++s) {
        const QStringList mine = bills.at(s);
        running << new Station(*m_set, [mine](Tdm &on) {
            for (int r = 0; r < rounds; ++r) {
                for (const QString &code : mine) {
                    const BillKind kind = code.startsWith("DB") ? BillKind::CKDB : BillKind::SXCH;
                    Posting::audit(on, kind, code, "admin");
                    if (r + 1 < rounds)
                        Posting::unaudit(on, kind, code, "admin");
                }
            }
        });
        running.last()->start();
    }
    for (Station *s : running) {
        QVERIFY(s->wait(240000));
        QVERIFY2(s->failure.isEmpty(), qPrintable(s->failure));
        delete s;
    }
    dm.settings().ifZeroStock = 0;

    // Every bill audited once: each transfer moved one of each key, each sale took one of ten keys.
    QMap<QString, Money> expected;
    for (int ck : {1, 2})
        for (const L &g : goods)
            expected[QStringLiteral("%1|%2|%3").arg(ck).arg(QString::fromUtf8(g.color), QString::fromUtf8(g.size))] = Money(1000);
    for (int s = 0; s < stations; ++s) {
        for (const QString &code : bills.at(s)) {
            const BillKind kind = code.startsWith("DB") ? BillKind::CKDB : BillKind::SXCH;
            const std::optional<Bill> b = BillStore::load(dm, kind, code);
            QSqlQuery lines = dm.exec(QStringLiteral("SELECT SpColor, SpSize, SpQty FROM %1 WHERE BillCode = ?").arg(documentKind(kind).lines), {code});
            while (lines.next()) {
                const QString key = QStringLiteral("|%1|%2").arg(lines.value(0).toString(), lines.value(1).toString());
                const Money qty = Money::fromVariant(lines.value(2));
                if (kind == BillKind::CKDB) {
                    expected[QString::number(b->header.outCk) + key] -= qty;
                    expected[QString::number(b->header.inCk) + key] += qty;
                } else {
                    expected[QString::number(b->header.ckId) + key] -= qty;
                }
            }
        }
    }
    QSqlQuery q = dm.exec("SELECT StockID, SpColor, SpSize, SpCount FROM StockInfo WHERE SpCode = 'T'");
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString key = QStringLiteral("%1|%2|%3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
        QCOMPARE(Money::fromVariant(q.value(3)), expected.value(key));
    }
    QCOMPARE(rows, expected.size());
}

// A note of 10,000 characters, a quantity of 1e14, a price beyond any price: refused
// on both backends before any statement runs, naming what is wrong; nothing stored.
void TstSharedBills::hostileValuesNeverReachTheDatabase()
{
    Bill b(BillKind::SXCH);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 1);
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("K1");
    b.header.ckId = 1;
    BillLine &l = b.lines[0];
    l.spCode = l.spName = QStringLiteral("A");
    l.spColor = QStringLiteral("红");
    l.spSize = QStringLiteral("M");
    l.setNumber(BillLine::Qty, QStringLiteral("100000000000000"));
    l.setNumber(BillLine::Price, QStringLiteral("29"));
    l.setNumber(BillLine::Jk, QStringLiteral("1"));
    try {
        BillStore::saveNew(dm(), b, "admin");
        QFAIL("a quantity of 1e14 was stored");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QStringLiteral("第1行的“数量”超出允许的范围（绝对值须小于10亿）。"));
    }
    b.lines[0].setNumber(BillLine::Qty, QStringLiteral("3"));
    b.header.note = QString(10000, QLatin1Char('n'));
    try {
        BillStore::saveNew(dm(), b, "admin");
        QFAIL("a note of 10,000 characters was stored");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QStringLiteral("“摘要说明”最多可输入255个字符，现在有10000个字符，请删减后再保存。"));
    }
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM SXCH").toInt(), 0);
    // The same bill with a fair note is stored, and an edit is checked the same way.
    b.header.note = QStringLiteral("正常");
    const QString code = BillStore::saveNew(dm(), b, "admin");
    std::optional<Bill> edited = BillStore::load(dm(), BillKind::SXCH, code);
    edited->lines[0].spNote = QString(256, QLatin1Char('x'));
    QVERIFY_THROWS_EXCEPTION(LtError, BillStore::saveEdited(dm(), *edited, "admin"));
    QCOMPARE(BillStore::load(dm(), BillKind::SXCH, code)->lines[0].spNote, QString());

    // The register refuses a line it cannot store, before anything is written.
    PosFixtures::addGoods(dm());
    PosTicket t = PosFixtures::ticket(dm(), {"6900000000011"});
    QCOMPARE(t.setQty(0, Money::fromString("100000000000000")),
             QStringLiteral("“衬衫”的数量超出允许的范围（绝对值须小于10亿），请检查数量和价格。"));
    QCOMPARE(t.lines.at(0).qty, Money(1));
    QVERIFY(t.setPrice(0, Money(20000), Money(1), Money(20000)).isEmpty());
    QCOMPARE(t.setQty(0, Money::fromString("900000000")),
             QStringLiteral("“衬衫”的金额超出允许的范围（绝对值须小于10万亿），请检查数量和价格。"));
    QCOMPARE(t.setPrice(0, Money(2000000000), Money(1), Money(2000000000)),
             QStringLiteral("“衬衫”的单价超出允许的范围（绝对值须小于10亿），请检查数量和价格。"));
    QVERIFY(t.setQty(0, Money(2)).isEmpty());
    QCOMPARE(t.total(), Money(40000));
}

QTEST_GUILESS_MAIN(TstSharedBills)
#include "tst_sharedbills.moc"
