/*
 * Exercises the point-of-sale ticket store on each test backend: building ticket lines from scans
 * and lookups, saving tickets suspended or settled, recalling and editing them, settling and
 * un-settling stored tickets, customer discounts, the sales reports, and two connections settling
 * one ticket at once. Each test gets a fresh TestAccountSet with the goods fixtures from init, so
 * bill numbers start at 00001 and StockInfo starts empty. Assertions read the SXPOS header,
 * SXPOS_2 line and StockInfo tables directly, so they fix the stored shape as well as the API
 * results. The last test checks that tickets posted among audited documents keep StockInfo equal
 * to a full recompute.
 */
#include "billfixtures.h"
#include "posfixtures.h"
#include "posreports.h"
#include "posstore.h"
#include "posting.h"
#include "stockrecompute.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace PosFixtures;

class TstPosStore : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase_data is QtTest's global data hook, so every test below runs once for each
    // backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Dropping the set after each test gives the next init a fresh database, which the bill-number
    // and stock-count assertions rely on.
    void cleanup() { m_set.reset(); }

    void scanBuildsLines();
    void settleStoresAndPosts();
    void suspendRecallSettle();
    void recalledTicketEditing();
    void settleFromListAndBack();
    void customerDiscount();
    void reportsCountSettledSales();
    void twoTillsSettleOneTicket();
    void stockInvariantWithTickets();

private:
    // Owned per test: created in init and released in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
};

void TstPosStore::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // Goods are only added once the account set reports it is usable.
    LT_REQUIRE_BACKEND(m_set->ok());
    addGoods(m_set->dm());
}

void TstPosStore::scanBuildsLines()
{
    Tdm &dm = m_set->dm();
    // The same barcode twice: one line of 2; the other size its own line.
    PosTicket t = ticket(dm, {"6900000000011", "6900000000011", "6900000000028"});
    QCOMPARE(t.lines.size(), 2);
    QCOMPARE(t.lines.at(0).qty, Money(2));
    // Two pieces at 100 each give 200; the other size adds 100, for a total of 300.
    QCOMPARE(t.lines.at(0).amount, Money(200));
    QCOMPARE(t.total(), Money(300));

    // A code differing only in letter case is the same line.
    Pickers::GoodsRow lower;
    lower.spCode = "a";
    lower.spColor = "红";
    lower.spSize = "m";
    // addGoods returns the index of the line it merged into; 0 means the lower-case row joined the
    // first line, raising it to 3.
    QCOMPARE(t.addGoods(lower), 0);
    QCOMPARE(t.lines.at(0).qty, Money(3));

    // By goods name: the style without variants, empty colour and size.
    QList<Pickers::GoodsRow> rows = PosStore::lookup(dm, "袜子");
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().spColor.isEmpty() && rows.first().spSize.isEmpty());
    // A part of the style code shared by both sizes: the chooser's two rows.
    QCOMPARE(PosStore::lookup(dm, "衬衫").size(), 2);
    QVERIFY(PosStore::lookup(dm, "没有这个").isEmpty());
    // A barcode found through the exact index, long text kept whole.
    rows = PosStore::lookup(dm, "6900000000035-EXTRA-LONG-BARCODE-TEXT");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().spCode, LongCode);
}

void TstPosStore::settleStoresAndPosts()
{
    Tdm &dm = m_set->dm();
    PosTicket t = ticket(dm, {"6900000000011", "6900000000011", "6900000000035-EXTRA-LONG-BARCODE-TEXT", "袜子"});
    t.setPrice(1, Money(900), Money::fromString("0.9"), Money(810));
    // A fixed moment makes the date part of the bill number predictable.
    const QDateTime now(QDate(2026, 3, 5), QTime(10, 0));
    t.dDate = now.date();
    const Money due = t.total();
    QCOMPARE(due, Money::fromString("1022.5"));
    // With 1100 tendered, money taken is capped at the amount due and the excess, 1100 − 1022.5 =
    // 77.5, is change.
    const Money taken = PosMoney::taken(due, Money(1100));
    QCOMPARE(taken, due);
    QCOMPARE(PosMoney::change(due, Money(1100)), Money::fromString("77.5"));

    // True settles the ticket; the returned code is also written back into t.billCode.
    const QString code = PosStore::save(dm, t, true, taken, "admin", now);
    QCOMPARE(code, QStringLiteral("POS20260305-00001"));
    QCOMPARE(t.billCode, code);
    // Header columns read: settled flag, taken and due money, walk-in customer code and name,
    // note, warehouse 1 and operator.
    QSqlQuery h = dm.exec("SELECT IsSH, GetedMoney, BillYsMoney, UnitCode, TheUnit, SxNote, CKid, OperMan FROM SXPOS WHERE BillCode = ?", {code});
    QVERIFY(h.next());
    QVERIFY(Sql::toBool(h.value(0)));
    QCOMPARE(Money::fromVariant(h.value(1)), due);
    QCOMPARE(Money::fromVariant(h.value(2)), due);
    QCOMPARE(h.value(3).toString(), PosTicket::WalkInCode);
    QCOMPARE(h.value(4).toString(), PosTicket::WalkInName);
    QCOMPARE(h.value(5).toString(), PosStore::Note);
    QCOMPARE(h.value(6).toInt(), 1);
    QCOMPARE(h.value(7).toString(), QStringLiteral("admin"));

    // Long code, name and barcode stored whole; the stock key is the full code.
    QSqlQuery l = dm.exec("SELECT SpName, SpSn FROM SXPOS_2 WHERE BillCode = ? AND SpCode = ?", {code, LongCode});
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), LongName);
    QCOMPARE(l.value(1).toString(), QStringLiteral("6900000000035-EXTRA-LONG-BARCODE-TEXT"));
    // Settling posts stock as negative quantities per code, colour and size: two pieces of A red M
    // give -2, and the socks style is keyed with empty colour and size.
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-2));
    QCOMPARE(stockOf(dm, LongCode, "黑", "XL"), Money(-1));
    QCOMPARE(stockOf(dm, "P", "", ""), Money(-1));
    // No StockInfo rows exist for these goods yet, so all three lines record a zero cost price.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ? AND CostPrice = 0", {code}).toInt(), 3);

    // The next ticket of the day takes the next number.
    PosTicket second = ticket(dm, {"6900000000028"});
    QCOMPARE(PosStore::save(dm, second, true, Money(100), "admin", now), QStringLiteral("POS20260305-00002"));

    // A failure leaves nothing: a refused ticket (no warehouse) writes no row.
    PosTicket bad = ticket(dm, {"6900000000028"});
    bad.ckId = -1;
    // The save throws LtError and the header count stays at the two tickets saved above, so the
    // refused ticket left no header.
    QVERIFY_THROWS_EXCEPTION(LtError, PosStore::save(dm, bad, true, Money(100), "admin", now));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS").toInt(), 2);
}

void TstPosStore::suspendRecallSettle()
{
    Tdm &dm = m_set->dm();
    PosTicket t = ticket(dm, {"6900000000011", "6900000000028", "6900000000028"});
    // Suspending ignores the 999 tendered: GetedMoney stays zero and no stock row is written.
    const QString code = PosStore::save(dm, t, false, Money(999), "admin");
    QVERIFY(!PosStore::isSettled(dm, code));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS WHERE BillCode = ?", {code})), Money());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM StockInfo").toInt(), 0);

    const QList<PosSuspended> parked = PosStore::suspended(dm);
    QCOMPARE(parked.size(), 1);
    QCOMPARE(parked.first().billCode, code);

    std::optional<PosTicket> recalled = PosStore::load(dm, code);
    QVERIFY(recalled);
    // A recalled ticket comes back in Edit mode, which refuses clearing; a fresh ticket has no
    // refusal.
    QCOMPARE(recalled->mode, PosTicket::Edit);
    QCOMPARE(recalled->lines.size(), 2);
    QCOMPARE(recalled->total(), Money(300));
    // The warehouse text joins the id and name with a closing parenthesis, as the customer text
    // does below.
    QCOMPARE(recalled->warehouseText(), QStringLiteral("1)总仓"));
    QCOMPARE(recalled->clearRefusal(), PosMessages::NoClearInEdit);
    QVERIFY(t.clearRefusal().isEmpty());

    // Suspended again with one more unit, then settled.
    recalled->addGoods(PosStore::lookup(dm, "6900000000011").first());
    // Re-saving a recalled suspended ticket keeps its bill code instead of taking the next number.
    QCOMPARE(PosStore::save(dm, *recalled, false, Money(), "admin"), code);
    recalled = PosStore::load(dm, code);
    // The added unit merged into the M line: 2 × 100 for M plus 2 × 100 for L gives 400.
    QCOMPARE(recalled->total(), Money(400));
    PosStore::save(dm, *recalled, true, Money(400), "admin");
    QVERIFY(PosStore::isSettled(dm, code));
    // Both lines store zero cost because no stock rows existed when the ticket was settled.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ? AND CostPrice = 0", {code}).toInt(), 2);
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-2));
    QCOMPARE(stockOf(dm, "A", "红", "L"), Money(-2));
    QVERIFY(PosStore::suspended(dm).isEmpty());

    // The same recalled ticket settled a second time is refused and changes nothing.
    try {
        PosStore::save(dm, *recalled, true, Money(400), "admin");
        QFAIL("settled twice");
    } catch (const PosStateError &e) {
        QCOMPARE(e.message(), PosMessages::SettledElsewhere);
    }
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-2));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ?", {code}).toInt(), 2);
}

void TstPosStore::recalledTicketEditing()
{
    Tdm &dm = m_set->dm();
    PosTicket t = ticket(dm, {"6900000000011", "6900000000028"});
    const QString code = PosStore::save(dm, t, false, Money(), "admin");
    std::optional<PosTicket> r = PosStore::load(dm, code);
    // Deleting a line of a recalled ticket removes it from the database at once.
    r->rowVer = PosStore::deleteLine(dm, code, r->lines.at(0), r->rowVer);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ?", {code}).toInt(), 1);
    // Once settled, no line can go.
    r = PosStore::load(dm, code);
    PosStore::save(dm, *r, true, r->total(), "admin");
    // After settlement deleteLine throws PosStateError and the line count stays at 1.
    QVERIFY_THROWS_EXCEPTION(PosStateError, PosStore::deleteLine(dm, code, r->lines.at(0), r->rowVer));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2 WHERE BillCode = ?", {code}).toInt(), 1);
}

void TstPosStore::settleFromListAndBack()
{
    Tdm &dm = m_set->dm();
    PosTicket t = ticket(dm, {"6900000000011", "6900000000011"});
    const QString code = PosStore::save(dm, t, false, Money(), "admin");
    // Settling keeps the code's average cost in the ticket's warehouse on its lines.
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (1, 'A', '蓝', 'S', 0, 4, 90)");
    // settleStored settles a stored ticket by code, with no tendered amount given.
    PosStore::settleStored(dm, code);
    QVERIFY(PosStore::isSettled(dm, code));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT MIN(CostPrice) FROM SXPOS_2 WHERE BillCode = ?", {code})), Money::fromString("22.5"));
    // The amount due is recorded as money taken.
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS WHERE BillCode = ?", {code})), Money(200));
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-2));
    try {
        // A second settleStored reports AlreadySettled, unlike the SettledElsewhere that save
        // reports.
        PosStore::settleStored(dm, code);
        QFAIL("settled twice");
    } catch (const PosStateError &e) {
        QCOMPARE(e.message(), PosMessages::AlreadySettled);
    }
    // A settled ticket cannot be deleted.
    QVERIFY_THROWS_EXCEPTION(PosStateError, PosStore::deleteStored(dm, code, PosStore::load(dm, code)->rowVer));

    // Un-settling clears money taken and reverses the stock to zero; a second un-settle throws.
    PosStore::unsettleStored(dm, code);
    QVERIFY(!PosStore::isSettled(dm, code));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS WHERE BillCode = ?", {code})), Money());
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money());
    QVERIFY_THROWS_EXCEPTION(PosStateError, PosStore::unsettleStored(dm, code));

    // Deleting takes the lines with the header.
    PosStore::deleteStored(dm, code, PosStore::load(dm, code)->rowVer);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS").toInt(), 0);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS_2").toInt(), 0);
}

void TstPosStore::customerDiscount()
{
    Tdm &dm = m_set->dm();
    // CusPrice holds the discount rate; C0 has none.
    dm.exec("INSERT INTO ZlCustom (CusCode, CusName, CusPrice) VALUES ('C1', '会员甲', 0.85), ('C0', '会员乙', NULL)");
    // A NULL rate yields zero Money, while an unknown customer yields 1, full price.
    QCOMPARE(PosStore::customerDiscount(dm, "C1"), Money::fromString("0.85"));
    QCOMPARE(PosStore::customerDiscount(dm, "C0"), Money());
    QCOMPARE(PosStore::customerDiscount(dm, "NOBODY"), Money(1));

    PosTicket t = ticket(dm, {});
    t.unitCode = "C1";
    t.theUnit = "会员甲";
    // Setting jk before adding goods prices new lines at 100 × 0.85 = 85.
    t.jk = PosStore::customerDiscount(dm, "C1");
    t.addGoods(PosStore::lookup(dm, "6900000000011").first());
    QCOMPARE(t.lines.at(0).jkPrice, Money(85));
    const QString code = PosStore::save(dm, t, false, Money(), "admin");
    std::optional<PosTicket> r = PosStore::load(dm, code);
    // load restores customer and discount from the stored header.
    QCOMPARE(r->customerText(), QStringLiteral("C1)会员甲"));
    QCOMPARE(r->jk, Money::fromString("0.85"));
}

void TstPosStore::reportsCountSettledSales()
{
    Tdm &dm = m_set->dm();
    // Saves a ticket dated on the given day and stamped at 09:00, settled or suspended, taking
    // exactly its total.
    const auto sell = [&](const QDate &day, const QStringList &scans, bool settle) {
        PosTicket t = ticket(dm, scans);
        t.dDate = day;
        PosStore::save(dm, t, settle, t.total(), "admin", QDateTime(day, QTime(9, 0)));
    };
    sell(QDate(2025, 1, 10), {"6900000000011"}, true);
    sell(QDate(2026, 1, 10), {"6900000000011", "6900000000028"}, true);
    sell(QDate(2026, 1, 11), {"6900000000011"}, true);
    sell(QDate(2026, 1, 11), {"6900000000028"}, false); // suspended: not counted
    sell(QDate(2026, 2, 1), {"袜子"}, true);

    // The month query is built twice: once for the SQL ordered by YearMonth and once for its bound
    // values. Columns read are month, quantity and amount.
    QSqlQuery q = dm.exec(ListSql::all(PosReports::month(dm.dialect(), QDate(2025, 1, 1), QDate(2026, 12, 31)), {"YearMonth"}),
        PosReports::month(dm.dialect(), QDate(2025, 1, 1), QDate(2026, 12, 31)).values());
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + ":" + Money::fromVariant(q.value(1)).toString() + ":"
                + Money::fromVariant(q.value(2)).toString();
    // 2026-01 counts 2 + 1 settled pieces for 300, leaving out the suspended sale on the 11th;
    // February has only the 12.5 socks sale.
    QCOMPARE(rows, (QStringList{"2025-01:1:100", "2026-01:3:300", "2026-02:1:12.5"}));

    const ListQuery day = PosReports::day(dm.dialect(), QDate(2026, 1, 1), QDate(2026, 1, 31));
    // finish releases the month query before the next exec on the same connection.
    q.finish();
    QSqlQuery d = dm.exec(ListSql::all(day, {"dDate"}), day.values());
    rows.clear();
    while (d.next())
        rows << Sql::toDateTime(d.value(0)).date().toString("MM-dd") + ":" + Money::fromVariant(d.value(2)).toString();
    QCOMPARE(rows, (QStringList{"01-10:200", "01-11:100"}));

    const ListQuery open = PosReports::detail(dm.dialect(), QDate(2026, 1, 1), QDate(2026, 1, 31), BillState::NotAudited);
    // detail counts lines, not tickets: the not-audited filter finds the suspended ticket's one
    // line, and All finds four, two on the 10th plus the settled and suspended lines on the 11th.
    QCOMPARE(dm.scalar(ListSql::count(open), open.values()).toInt(), 1);
    const ListQuery all = PosReports::detail(dm.dialect(), QDate(2026, 1, 1), QDate(2026, 1, 31), BillState::All);
    QCOMPARE(dm.scalar(ListSql::count(all), all.values()).toInt(), 4);
}

namespace {

// A till on its own connection settling one recalled ticket.
class Till : public QThread
{
public:
    // Both counters are shared by the two tills of a round, so they are atomics held by reference.
    Till(TestAccountSet &set, const QString &code, std::atomic<int> &wins, std::atomic<int> &refusals)
        : m_set(set), m_code(code), m_wins(wins), m_refusals(refusals) {}
    // Set only for an LtError that is not a refusal; the test reads it after wait returns.
    QString failure;

protected:
    void run() override
    {
        // openAnother gives this thread its own connection, so the two tills contend inside the
        // database.
        auto dm = m_set.openAnother();
        try {
            std::optional<PosTicket> t = PosStore::load(*dm, m_code);
            PosStore::save(*dm, *t, true, t->total(), "till");
            ++m_wins;
        } catch (const PosStateError &) {
            ++m_refusals;
        } catch (const LtError &e) {
            failure = e.message();
        }
    }

private:
    TestAccountSet &m_set;
    QString m_code;
    std::atomic<int> &m_wins, &m_refusals;
};

} // namespace

void TstPosStore::twoTillsSettleOneTicket()
{
    Tdm &dm = m_set->dm();
    if (dm.dialect().kind() != DbKind::Postgres)
        QSKIP("two tills at once run on the network edition");
    // Five rounds, each on a new ticket, give the race several chances.
    for (int round = 0; round < 5; ++round) {
        PosTicket t = ticket(dm, {"6900000000011", "6900000000028"});
        const QString code = PosStore::save(dm, t, false, Money(), "admin");
        std::atomic<int> wins{0}, refusals{0};
        Till a(*m_set, code, wins, refusals), b(*m_set, code, wins, refusals);
        a.start();
        b.start();
        QVERIFY(a.wait(60000));
        QVERIFY(b.wait(60000));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // Exactly one till settles and the other is refused, so A red M stock falls by one per
        // round: -1 after round 0, -5 after round 4.
        QCOMPARE(wins.load(), 1);
        QCOMPARE(refusals.load(), 1);
        QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-(round + 1)));
    }
}

// Documents audited and un-audited and tickets settled, suspended and un-settled
// in a random mix: the stock table stays what recomputing it from the stored
// documents gives.
void TstPosStore::stockInvariantWithTickets()
{
    Tdm &dm = m_set->dm();
    // A fixed seed makes the mix of 40 steps repeat on every run.
    QRandomGenerator rng(20261213);
    const QStringList barcodes{"6900000000011", "6900000000028", "袜子"};
    QStringList settled;
    for (int i = 0; i < 40; ++i) {
        // Four equally likely steps: audit a CKJH document, save a ticket, un-settle a ticket, or
        // audit an SXCH document.
        switch (rng.bounded(4)) {
        case 0: {
            // bounded(1, 9) gives 1 to 8 pieces at 50.
            const QString r = BillFixtures::store(dm, BillKind::CKJH, 1, {{"A", "红", "M", int(rng.bounded(1, 9)), 50}});
            Posting::audit(dm, BillKind::CKJH, r, "admin");
            break;
        }
        case 1: {
            QStringList scans;
            for (int n = int(rng.bounded(1, 5)); n > 0; --n)
                scans << barcodes.at(int(rng.bounded(barcodes.size())));
            PosTicket t = ticket(dm, scans);
            // Tickets are settled at save two times in three; the rest are settled from the list
            // half the time, and those never enter settled, so only tickets settled at save get
            // un-settled.
            const bool settle = rng.bounded(3) != 0;
            const QString code = PosStore::save(dm, t, settle, t.total(), "admin");
            if (settle)
                settled << code;
            else if (rng.bounded(2))
                PosStore::settleStored(dm, code);
            break;
        }
        case 2:
            if (!settled.isEmpty())
                PosStore::unsettleStored(dm, settled.takeAt(int(rng.bounded(settled.size()))));
            break;
        default: {
            const QString s = BillFixtures::store(dm, BillKind::SXCH, 1, {{"A", "红", "L", int(rng.bounded(1, 4)), 80}});
            Posting::audit(dm, BillKind::SXCH, s, "admin");
            break;
        }
        }
    }
    const auto snapshot = [&] {
        QStringList rows;
        // Ordered by warehouse and variant so the two snapshots compare row by row.
        QSqlQuery q = dm.exec("SELECT StockID, SpCode, SpColor, SpSize, SpCount FROM StockInfo ORDER BY 1, 2, 3, 4");
        while (q.next())
            rows << QStringLiteral("%1 %2/%3/%4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), Money::fromVariant(q.value(4)).toString());
        return rows;
    };
    const QStringList posted = snapshot();
    // At least one stock row must exist so the comparison below is not between two empty lists.
    QVERIFY(!posted.isEmpty());
    // Rebuilds quantities from the stored documents; any difference from what posting wrote fails
    // the comparison.
    StockRecompute::quantities(dm);
    QCOMPARE(snapshot(), posted);
}

QTEST_GUILESS_MAIN(TstPosStore)
#include "tst_posstore.moc"
