/*
 * Tests Posting, which on audit applies a bill's lines to StockInfo (count, cost quantity and cost
 * money per warehouse, code, colour and size) and on unaudit takes them back, along with the
 * checks that guard both. Each test gets a fresh TestAccountSet from init. BillFixtures' store
 * writes a bill from its kind, warehouse, lines of code, colour, size, quantity and price, and an
 * optional second warehouse, and stock reads one key back as a Row. The tests cover the moving
 * average cost, the cost price kept on sale lines, warehouse documents, reversal on unaudit, state
 * and settlement errors, the stock settings, random audit sequences, and two threads on separate
 * connections.
 */
#include "billfixtures.h"
#include "bill.h"
#include "billstore.h"
#include "posting.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace BillFixtures;

class TstPosting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void movingAverageCost();
    void costPriceAtSale();
    void transferAndStockTake();
    void warehouseDocuments_data();
    void warehouseDocuments();
    void auditThenUnauditRestores_data();
    void auditThenUnauditRestores();
    void stateChangesOnlyFromExpectedState();
    void settledBillsStayAudited();
    void stockGuards();
    void invariantAfterRandomPostings();
    void twoStationsAuditAtOnce();
    void twoStationsSaveAtOnce();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

void TstPosting::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

// Receipts 10 @ 10 and 10 @ 14, a sale of 5, a purchase return of 5 @ 14.
void TstPosting::movingAverageCost()
{
    Tdm &dm = m_set->dm();
    const QString r1 = store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}});
    const QString r2 = store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 14}});
    Posting::audit(dm, BillKind::CKJH, r1, "admin");
    // Auditing only r1 gives 10 on hand worth 100. r2 is saved but has no effect until it is
    // audited.
    Row s = stock(dm, 1, "A");
    QCOMPARE(s.count, Money(10));
    QCOMPARE(s.money, Money(100));
    Posting::audit(dm, BillKind::CKJH, r2, "admin");
    s = stock(dm, 1, "A");
    // After r2 the stock is 20 worth 240, so the cost is 240 / 20 = 12.
    QCOMPARE(costPrice(s), Money(12));

    // A sale lowers the count to 15 but leaves cosQty at 20 and money at 240, so the cost stays
    // 12.
    const QString sale = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 5, 30}});
    Posting::audit(dm, BillKind::SXCH, sale, "admin");
    s = stock(dm, 1, "A");
    QCOMPARE(s.count, Money(15));
    QCOMPARE(s.cosQty, Money(20));
    QCOMPARE(costPrice(s), Money(12));

    // The purchase return takes 5 off the count and off cosQty and 5 × 14 = 70 off the money. That
    // leaves 170 / 15 = 11.3333, rounded to four places.
    const QString ret = store(dm, BillKind::CKTH, 1, {{"A", "红", "M", 5, 14}});
    Posting::audit(dm, BillKind::CKTH, ret, "admin");
    s = stock(dm, 1, "A");
    QCOMPARE(s.cosQty, Money(15));
    QCOMPARE(s.money, Money(170));
    QCOMPARE(s.count, Money(10));
    QCOMPARE(costPrice(s), Money::fromString("11.3333"));

    // A variant never received: the sale makes its row with empty cost columns.
    const QString first = store(dm, BillKind::SXCH, 1, {{"B", "蓝", "L", 3, 50}});
    Posting::audit(dm, BillKind::SXCH, first, "admin");
    s = stock(dm, 1, "B", "蓝", "L");
    QVERIFY(s.exists);
    QCOMPARE(s.count, Money(-3));
    QVERIFY(s.costNull);
    // The auditing user is written to SHMan of the header.
    QCOMPARE(dm.scalar("SELECT SHMan FROM SXCH WHERE BillCode = ?", {first}).toString(), QStringLiteral("admin"));
}

// A sale keeps the average cost of its code in its warehouse at audit (every colour
// and size together); a later purchase moves the average but not the stored price.
void TstPosting::costPriceAtSale()
{
    Tdm &dm = m_set->dm();
    const auto price = [&](const char *table, const QString &bill) {
        return Money::fromVariant(dm.scalar(QStringLiteral("SELECT CostPrice FROM %1 WHERE BillCode = ? AND SH = 1")
                                                .arg(QString::fromLatin1(table)), {bill}));
    };
    // 3 red M for 100 and 2 blue L for 100: the code's average is 200 / 5 = 40 (and a
    // third, 100 / 3, once the division is exact to four places).
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 3, 10}}), "admin");
    // The receipt gave a cost money of 30. Overwriting it with 100 makes the average 100 / 3 for
    // the first sale.
    dm.exec("UPDATE StockInfo SET SpMoney = 100 WHERE SpCode = 'A'");
    const QString first = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 60}});
    Posting::audit(dm, BillKind::SXCH, first, "admin");
    // The first sale keeps 33.3333 at its audit.
    QCOMPARE(price("SXCH_2", first), Money::fromString("33.3333"));
    // This adds 2 blue L at 50 (money 100). Because the sale left red M's cosQty at 3, the code
    // now averages (100 + 100) / (3 + 2) = 40.
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "蓝", "L", 2, 50}}), "admin");
    const QString second = store(dm, BillKind::SXCH, 1, {{"A", "蓝", "L", 1, 60}});
    const QString back = store(dm, BillKind::SXTH, 1, {{"A", "红", "M", 1, 60}});
    Posting::audit(dm, BillKind::SXCH, second, "admin");
    Posting::audit(dm, BillKind::SXTH, back, "admin");
    // A later audit does not rewrite a price that is already stored.
    QCOMPARE(price("SXCH_2", first), Money::fromString("33.3333"));
    QCOMPARE(price("SXCH_2", second), Money(40));
    // The sale return also stores the average at its audit.
    QCOMPARE(price("SXTH_2", back), Money(40));

    // Another warehouse, or a code with no cost base: 0.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // Warehouse 2 is created here and has no stock of A, so a sale from it finds no cost base.
    const int other = dm.scalar("SELECT ID FROM ZlCKInfo WHERE CKName = ?", {"分仓"}).toInt();
    const QString elsewhere = store(dm, BillKind::SXCH, other, {{"A", "红", "M", 1, 60}});
    const QString unknown = store(dm, BillKind::SXCH, 1, {{"Z", "红", "M", 1, 60}});
    Posting::audit(dm, BillKind::SXCH, elsewhere, "admin");
    Posting::audit(dm, BillKind::SXCH, unknown, "admin");
    QCOMPARE(price("SXCH_2", elsewhere), Money());
    QCOMPARE(price("SXCH_2", unknown), Money());
    // With no cost base the price is stored as 0, not left NULL.
    QVERIFY(!dm.scalar("SELECT CostPrice FROM SXCH_2 WHERE BillCode = ?", {unknown}).isNull());
}

void TstPosting::transferAndStockTake()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    const int b = dm.scalar("SELECT ID FROM ZlCKInfo WHERE CKName = ?", {"分仓"}).toInt();
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}}), "admin");
    // Moves 4 from warehouse 1 to b at a price of 12.
    const QString move = store(dm, BillKind::CKDB, 1, {{"A", "红", "M", 4, 12}}, b);
    Posting::audit(dm, BillKind::CKDB, move, "admin");
    Row a = stock(dm, 1, "A"), bb = stock(dm, b, "A");
    QCOMPARE(a.count, Money(6));
    QCOMPARE(a.cosQty, Money(10));
    // The source's count drops by 4 but its cost columns stay 10 and 100.
    QCOMPARE(a.money, Money(100));
    QCOMPARE(bb.count, Money(4));
    QCOMPARE(bb.cosQty, Money(4));
    // The destination takes the 4 at the transfer price: 4 × 12 = 48.
    QCOMPARE(bb.money, Money(48));

    // Counted 3 where 6 are on record: the difference -3 comes off.
    Bill take(BillKind::KCPD);
    // The header is reset before the fields a stock-take needs are set.
    take.header = {};
    take.header.billCode = "x";
    take.header.man = "张三";
    take.header.ckId = 1;
    take.header.dDate = QDate(2026, 3, 2);
    BillLine &l = take.lines[0];
    l.spCode = "A"; l.spName = "A名"; l.spColor = "红"; l.spSize = "M";
    l.spPdQty = Money(3); l.pdQtyBlank = false; l.spSysQty = Money(6);
    const QString pd = BillStore::saveNew(dm, take, "admin");
    // On save, spQty is derived as counted minus system quantity: 3 − 6 = −3.
    QCOMPARE(BillStore::load(dm, BillKind::KCPD, pd)->lines.at(0).spQty, Money(-3));
    Posting::audit(dm, BillKind::KCPD, pd, "admin");
    QCOMPARE(stock(dm, 1, "A").count, Money(3));
    Posting::unaudit(dm, BillKind::KCPD, pd, "admin");
    // Unaudit takes back the −3 and restores 6.
    QCOMPARE(stock(dm, 1, "A").count, Money(6));
}

// Receipt 10 @ 10 into warehouse 1 first; then one warehouse document, audited:
// the stock of A red M in warehouses 1 and 2 after it (count, cost qty, cost money).
void TstPosting::warehouseDocuments_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("qty");
    QTest::addColumn<double>("price");
    QTest::addColumn<QList<int>>("first");  // count, cosQty, money of warehouse 1
    QTest::addColumn<QList<int>>("second"); // of warehouse 2; empty: no row
    QTest::newRow("other receipt at price 0 halves the cost")
        << int(BillKind::SPRK) << 10 << 0.0 << QList<int>{20, 20, 100} << QList<int>{};
    QTest::newRow("other receipt at cost") << int(BillKind::SPRK) << 5 << 16.0 << QList<int>{15, 15, 180} << QList<int>{};
    // An issue ignores its price and leaves the cost columns. An issue past the stock drives the
    // count to −3 under the default settings.
    QTest::newRow("other issue keeps the cost") << int(BillKind::SPCK) << 4 << 99.0 << QList<int>{6, 10, 100} << QList<int>{};
    QTest::newRow("other issue beyond stock") << int(BillKind::SPCK) << 13 << 1.0 << QList<int>{-3, 10, 100} << QList<int>{};
    QTest::newRow("transfer 4 @ 12 to warehouse 2")
        << int(BillKind::CKDB) << 4 << 12.0 << QList<int>{6, 10, 100} << QList<int>{4, 4, 48};
    // Counting 8 of 10 posts −2 to the count only.
    QTest::newRow("stock-take counts 8 of 10") << int(BillKind::KCPD) << 8 << 0.0 << QList<int>{8, 10, 100} << QList<int>{};
}

void TstPosting::warehouseDocuments()
{
    QFETCH(int, kind);
    QFETCH(int, qty);
    QFETCH(double, price);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}}), "admin");
    const Row before = stock(dm, 1, "A");
    QString code;
    // A stock-take has its own counted and system fields, so it is built by hand rather than
    // through store. Its system quantity is the count just read.
    if (BillKind(kind) == BillKind::KCPD) {
        Bill take(BillKind::KCPD);
        take.header.billCode = "x";
        take.header.man = "张三";
        take.header.ckId = 1;
        take.header.dDate = QDate(2026, 3, 2);
        BillLine &l = take.lines[0];
        l.spCode = "A"; l.spName = "A名"; l.spColor = "红"; l.spSize = "M";
        l.spPdQty = Money(qty); l.pdQtyBlank = false; l.spSysQty = before.count;
        code = BillStore::saveNew(dm, take, "admin");
        const Bill stored = *BillStore::load(dm, BillKind::KCPD, code);
        QCOMPARE(stored.lines.at(0).spQty, Money(qty) - before.count);
        QCOMPARE(stored.lines.at(0).spSysQty, before.count);
    } else {
        // The second warehouse argument is 2, the id the warehouse inserted above is expected to
        // get. Only the transfer's expected row shows stock arriving there.
        code = store(dm, BillKind(kind), 1, {{"A", "红", "M", qty, price}}, 2);
    }
    Posting::audit(dm, BillKind(kind), code, "admin");
    const Row a = stock(dm, 1, "A"), b = stock(dm, 2, "A");
    QCOMPARE((QList<Money>{a.count, a.cosQty, a.money}), (QList<Money>{Money(first[0]), Money(first[1]), Money(first[2])}));
    QCOMPARE(b.exists, !second.isEmpty());
    if (b.exists)
        QCOMPARE((QList<Money>{b.count, b.cosQty, b.money}), (QList<Money>{Money(second[0]), Money(second[1]), Money(second[2])}));
    // Un-audit brings back the stock as it was before.
    Posting::unaudit(dm, BillKind(kind), code, "admin");
    // Row equality compares the whole stock row of warehouse 1 with its state before the audit.
    QVERIFY(stock(dm, 1, "A") == before);
    QCOMPARE(stock(dm, 2, "A").count, Money());
}

void TstPosting::auditThenUnauditRestores_data()
{
    QTest::addColumn<int>("kind");
    for (BillKind k : {BillKind::CKJH, BillKind::CKTH, BillKind::SXCH, BillKind::SXTH, BillKind::SPRK, BillKind::SPCK,
             BillKind::CKDB})
        QTest::newRow(documentKind(k).header.toLatin1()) << int(k);
}

void TstPosting::auditThenUnauditRestores()
{
    QFETCH(int, kind);
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // Both warehouses start stocked at prices that are not round, so a reversal that rounds
    // differently would show up.
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 7, 9.5}}), "admin");
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 2, {{"A", "红", "M", 2, 3.25}}), "admin");
    const Row before1 = stock(dm, 1, "A"), before2 = stock(dm, 2, "A");
    // Two lines on the same key, one priced to four places, so both are applied and taken back in
    // turn.
    const QString code = store(dm, BillKind(kind), 1, {{"A", "红", "M", 3, 11.1111}, {"A", "红", "M", 1, 2}}, 2);
    Posting::audit(dm, BillKind(kind), code, "admin");
    // The audit has to change at least one warehouse, or the restore check would prove nothing.
    QVERIFY(!(stock(dm, 1, "A") == before1) || !(stock(dm, 2, "A") == before2));
    Posting::unaudit(dm, BillKind(kind), code, "admin");
    QCOMPARE(stock(dm, 1, "A").count, before1.count);
    QCOMPARE(stock(dm, 1, "A").cosQty, before1.cosQty);
    QCOMPARE(stock(dm, 1, "A").money, before1.money);
    QCOMPARE(stock(dm, 2, "A").count, before2.count);
    QCOMPARE(stock(dm, 2, "A").money, before2.money);
    QVERIFY(!BillStore::isAudited(dm, BillKind(kind), code));
}

void TstPosting::stateChangesOnlyFromExpectedState()
{
    Tdm &dm = m_set->dm();
    const QString code = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 2, 10}});
    try {
        // Unauditing a bill that was never audited is refused with the reason AlreadyUnaudited and
        // the kind's own message.
        Posting::unaudit(dm, BillKind::SXCH, code, "admin");
        QFAIL("an unaudited bill was un-audited");
    } catch (const PostingError &e) {
        QCOMPARE(e.reason(), PostingError::AlreadyUnaudited);
        QCOMPARE(e.message(), documentKind(BillKind::SXCH).list.alreadyUnaudited);
    }
    Posting::audit(dm, BillKind::SXCH, code, "admin");
    try {
        Posting::audit(dm, BillKind::SXCH, code, "admin");
        QFAIL("a bill was audited twice");
    } catch (const PostingError &e) {
        QCOMPARE(e.reason(), PostingError::AlreadyAudited);
    }
    // The refused second audit applied nothing: the stock shows the sale of 2 once.
    QCOMPARE(stock(dm, 1, "A").count, Money(-2));

    // An audited bill can be neither changed, nor deleted, nor lose a line.
    std::optional<Bill> b = BillStore::load(dm, BillKind::SXCH, code);
    QVERIFY(b);
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::saveEdited(dm, *b, "admin"));
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::deleteBill(dm, BillKind::SXCH, code, b->header.rowVer));
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::deleteLine(dm, BillKind::SXCH, code, 1, b->header.rowVer));
    // The refused deleteLine leaves the bill's single line in place.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH_2 WHERE BillCode = ?", {code}).toInt(), 1);
}

void TstPosting::settledBillsStayAudited()
{
    Tdm &dm = m_set->dm();
    const QString sale = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 2, 10}});
    const QString buy = store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 2, 10}});
    Posting::audit(dm, BillKind::SXCH, sale, "admin");
    Posting::audit(dm, BillKind::CKJH, buy, "admin");
    // A receipt line in SXSK_2 or a payment line in JHFK_2 whose BusBillCode names the bill marks
    // that bill as settled.
    dm.exec("INSERT INTO SXSK_2 (BillCode, SH, BusBillCode) VALUES (?, 1, ?)", {"SK.1", sale});
    dm.exec("INSERT INTO JHFK_2 (BillCode, SH, BusBillCode) VALUES (?, 1, ?)", {"FK.1", buy});
    // The sale is found even when its code is padded with spaces. The purchase, which has no
    // receipt line, is not found.
    QVERIFY(Posting::CheckSXSKBill(dm, QLatin1Char(' ') + sale + QLatin1Char(' ')));
    QVERIFY(!Posting::CheckSXSKBill(dm, buy));
    QVERIFY(Posting::CheckJHFKBill(dm, buy));
    const QList<QPair<BillKind, QString>> cases{{BillKind::SXCH, sale}, {BillKind::CKJH, buy}};
    for (const auto &[kind, code] : cases) {
        try {
            Posting::unaudit(dm, kind, code, "admin");
            QFAIL("a settled bill was un-audited");
        } catch (const PostingError &e) {
            QCOMPARE(e.reason(), PostingError::Settled);
            QCOMPARE(e.message(), documentKind(kind).settledMessage);
        }
        QVERIFY(BillStore::isAudited(dm, kind, code));
    }
    // The sale of 2 and the purchase of 2 both stay applied, netting 0.
    QCOMPARE(stock(dm, 1, "A").count, Money(0));
}

void TstPosting::stockGuards()
{
    Tdm &dm = m_set->dm();
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 3, 10}}), "admin");
    // Two lines of A red M need 4 where 3 are on hand, and B was never received, so two keys fall
    // short.
    const QString sale = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 2, 10}, {"A", "红", "M", 2, 10}, {"B", "红", "M", 1, 5}});
    // With ifZeroStock set, a shortage refuses the whole bill.
    dm.settings().ifZeroStock = 1;
    try {
        Posting::audit(dm, BillKind::SXCH, sale, "admin");
        QFAIL("stock went below zero");
    } catch (const PostingError &e) {
        QCOMPARE(e.reason(), PostingError::StockShort);
        // Both keys that fall short are named, with their lines.
        QVERIFY2(e.message().contains("第1、2行") && e.message().contains("B 红/M"), qPrintable(e.message()));
    }
    QVERIFY(!BillStore::isAudited(dm, BillKind::SXCH, sale));
    // Nothing was applied: the count is still 3.
    QCOMPARE(stock(dm, 1, "A").count, Money(3));

    dm.settings().ifZeroStock = 0;
    // With noOutStock set instead, a sale may bring the stock down to exactly 0 but no lower.
    dm.settings().noOutStock = 1;
    const QString fits = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 3, 10}});
    Posting::audit(dm, BillKind::SXCH, fits, "admin"); // 3 on hand: may go to 0
    const QString more = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 10}});
    QVERIFY_THROWS_EXCEPTION(PostingError, Posting::audit(dm, BillKind::SXCH, more, "admin"));
    dm.settings().noOutStock = 0;
    Posting::audit(dm, BillKind::SXCH, more, "admin");
    // With both settings off, the same sale is accepted and the count goes to −1.
    QCOMPARE(stock(dm, 1, "A").count, Money(-1));
}

// Stock of every key equals the signed sums over the audited bills, whatever
// order audits and un-audits came in.
void TstPosting::invariantAfterRandomPostings()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // A fixed seed makes every run draw the same bills and steps.
    QRandomGenerator rng(20261213);
    const QList<BillKind> kinds{BillKind::CKJH, BillKind::CKTH, BillKind::SXCH, BillKind::SXTH, BillKind::SPRK,
        BillKind::SPCK, BillKind::CKDB};
    const char *colors[] = {"红", "蓝"};
    const char *sizes[] = {"S", "M", "L"};
    QList<QPair<BillKind, QString>> bills;
    for (int i = 0; i < 24; ++i) {
        QList<L> lines;
        const int n = 1 + int(rng.bounded(4));
        for (int j = 0; j < n; ++j)
            lines << L{"A", colors[rng.bounded(2)], sizes[rng.bounded(3)], 1 + int(rng.bounded(9)), 1 + rng.bounded(50) / 3.0};
        const BillKind k = kinds.at(rng.bounded(int(kinds.size())));
        // The warehouse is 1 or 2 and the second warehouse the other one, so transfers always run
        // between the two.
        const int ck = 1 + int(rng.bounded(2));
        bills << qMakePair(k, store(dm, k, ck, lines, 3 - ck));
    }
    QSet<QString> audited;
    // Each step flips the audit state of a random bill, mixing audits and unaudits.
    for (int step = 0; step < 60; ++step) {
        const auto &[k, code] = bills.at(rng.bounded(int(bills.size())));
        if (audited.contains(code)) {
            Posting::unaudit(dm, k, code, "admin");
            audited.remove(code);
        } else {
            Posting::audit(dm, k, code, "admin");
            audited.insert(code);
        }
    }
    // Expected sums from the stored lines of the audited bills.
    QHash<QString, Row> expected;
    for (const auto &[k, code] : bills) {
        if (!audited.contains(code))
            continue;
        // movesOf with +1 yields the signed moves an audit of the bill applies. The key leaves out
        // the code because every line uses A.
        for (const StockMove &m : Posting::movesOf(dm, documentKind(k), code, +1)) {
            Row &r = expected[QStringLiteral("%1|%2|%3").arg(m.stockId).arg(m.spColor, m.spSize)];
            r.count += m.qty;
            r.cosQty += m.cosQty;
            r.money += m.money;
        }
    }
    QSqlQuery q = dm.exec("SELECT StockID, SpColor, SpSize, SpCount, SpCosQty, SpMoney FROM StockInfo");
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString key = QStringLiteral("%1|%2|%3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
        // A stock row that no audited bill touches must hold zeroes, since value() returns a
        // default Row.
        const Row e = expected.value(key);
        QCOMPARE(Money::fromVariant(q.value(3)), e.count);
        QCOMPARE(Money::fromVariant(q.value(4)), e.cosQty);
        QCOMPARE(Money::fromVariant(q.value(5)), e.money);
    }
    QVERIFY(rows > 0);
}

namespace {

// Audits a list of sales on its own connection, counting successes and AlreadyAudited refusals in
// counters shared with the other thread. Any other error is kept in failure for the main thread to
// report after wait.
class Auditor : public QThread
{
public:
    Auditor(TestAccountSet &set, QList<QString> bills, std::atomic<int> &wins, std::atomic<int> &refusals)
        : m_set(set), m_bills(std::move(bills)), m_wins(wins), m_refusals(refusals)
    {
    }
    QString failure;

protected:
    void run() override
    {
        // Each thread needs its own connection, opened from the shared set.
        auto dm = m_set.openAnother();
        for (const QString &code : m_bills) {
            try {
                Posting::audit(*dm, BillKind::SXCH, code, "admin");
                ++m_wins;
            } catch (const PostingError &e) {
                if (e.reason() == PostingError::AlreadyAudited)
                    ++m_refusals;
                else
                    failure = e.message();
            } catch (const LtError &e) {
                failure = e.message();
            }
        }
        // The connection is closed inside run, on the thread that opened it.
        dm->close();
    }

private:
    TestAccountSet &m_set;
    QList<QString> m_bills;
    std::atomic<int> &m_wins;
    std::atomic<int> &m_refusals;
};

} // namespace

// Two stations audit bills of the same variants at once: no update is lost, no
// deadlock, and a bill both try to audit is audited exactly once.
void TstPosting::twoStationsAuditAtOnce()
{
    Tdm &dm = m_set->dm();
    // The test is skipped on any backend other than Postgres.
    if (dm.dialect().kind() != DbKind::Postgres)
        QSKIP("two stations at once run on the network edition");
    QList<QString> first, second;
    for (int i = 0; i < 12; ++i) {
        // Lines in opposite key orders on the two stations.
        first << store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 10}, {"A", "蓝", "L", 1, 10}});
        second << store(dm, BillKind::SXCH, 1, {{"A", "蓝", "L", 1, 10}, {"A", "红", "M", 1, 10}});
    }
    // The one bill on both lists: exactly one thread may audit it.
    const QString shared = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 10}});
    first << shared;
    second << shared;
    std::atomic<int> wins{0}, refusals{0};
    Auditor a(*m_set, first, wins, refusals), b(*m_set, second, wins, refusals);
    a.start();
    b.start();
    QVERIFY(a.wait(60000));
    QVERIFY(b.wait(60000));
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
    // 12 + 12 + 1 distinct bills audited once each, and the shared bill refused once.
    QCOMPARE(wins.load(), 25);
    QCOMPARE(refusals.load(), 1);
    // Each of the 24 two-line bills and the shared bill sells one red M, giving −25. Only the 24
    // two-line bills sell blue L, giving −24.
    QCOMPARE(stock(dm, 1, "A", "红", "M").count, Money(-25));
    QCOMPARE(stock(dm, 1, "A", "蓝", "L").count, Money(-24));
}

namespace {

// Stores 15 two-line sales on its own connection and appends their codes to a list owned by the
// caller. Each thread is given its own list, so the lists are never shared.
class Saver : public QThread
{
public:
    Saver(TestAccountSet &set, QStringList &codes) : m_set(set), m_codes(codes) {}
    QString failure;

protected:
    void run() override
    {
        auto dm = m_set.openAnother();
        try {
            for (int i = 0; i < 15; ++i)
                m_codes << store(*dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 10}, {"B", "红", "M", 1, 10}});
        } catch (const LtError &e) {
            failure = e.message();
        }
        dm->close();
    }

private:
    TestAccountSet &m_set;
    QStringList &m_codes;
};

} // namespace

// Two stations saving bills at the same moment get different numbers, each with its own lines.
void TstPosting::twoStationsSaveAtOnce()
{
    QStringList first, second;
    Saver a(*m_set, first), b(*m_set, second);
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
    const QSet<QString> all = QSet<QString>(first.begin(), first.end()) + QSet<QString>(second.begin(), second.end());
    // 30 distinct codes: no number was handed out twice.
    QCOMPARE(all.size(), 30);
    // Two lines per bill over 30 bills, so no line was lost or merged into another bill.
    QCOMPARE(m_set->dm().scalar("SELECT COUNT(*) FROM SXCH_2").toInt(), 60);
}

QTEST_GUILESS_MAIN(TstPosting)
#include "tst_posting.moc"
