/*
 * Tests StockTake's helpers on a stock-take bill, where each line holds a counted quantity, the
 * quantity on record in its warehouse and their difference (counted minus on record). init builds
 * three styles in a class tree, audits purchases into warehouses 1 and 2, and then sells one
 * variant out so that its stock row stands at 0. Every test starts a fresh bill through take().
 * The tests cover scanning, picking, loading a whole warehouse or a class, counting the rest as 0
 * before audit and un-audit, and refreshing the quantities on record after the warehouse changes.
 */
#include "billfixtures.h"
#include "billlookup.h"
#include "posting.h"
#include "stocktake.h"
#include "testdb.h"

#include <QTest>

using namespace BillFixtures;

namespace {

// Builds a picked variant for the StockTake calls. The name is the code with 名 appended, and qty
// (1 unless given) is the picked quantity, which pick() may or may not take as a count.
PickedGoods variant(const char *code, const char *color, const char *size, int qty = 1)
{
    PickedGoods g;
    g.spCode = QString::fromUtf8(code);
    g.spName = g.spCode + QStringLiteral("名");
    g.spDw = QStringLiteral("件");
    g.spColor = QString::fromUtf8(color);
    g.spSize = QString::fromUtf8(size);
    g.spQty = Money(qty);
    return g;
}

} // namespace

// Counting a warehouse: lines carry the quantity on record, one line per variant.
class TstStockTake : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs every test once for each global data row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Dropping the account set after each test lets init build the next one from scratch.
    void cleanup() { m_set.reset(); }

    void scanningCountsAndFillsOnRecord();
    void pickingAgainFindsTheLine_data();
    void pickingAgainFindsTheLine();
    void wholeWarehouseOrClass_data();
    void wholeWarehouseOrClass();
    void uncountedAsZeroPostsTheLoss();
    void anotherWarehouseRefreshesOnRecord();

private:
    // The default of 1 is the warehouse that init's first purchase goes into.
    Bill take(int ck = 1);
    std::unique_ptr<TestAccountSet> m_set;
};

void TstStockTake::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    Tdm &dm = m_set->dm();
    // The tests use the warehouse added here as warehouse 2.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // Classes 男装 (with 衬衫 below it) and 女装; A is a shirt, B a dress, C unclassified.
    dm.exec("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, ?)", {"男装"});
    // Read back so that 衬衫 can sit below 男装, and a load of 男装 also takes in styles of its
    // sub-class.
    const int men = dm.scalar("SELECT MainID FROM ZlSpClass WHERE ClassName = ?", {"男装"}).toInt();
    dm.exec("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (?, ?)", {men, "衬衫"});
    dm.exec("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, ?)", {"女装"});
    const auto classOf = [&](const char *name) { return dm.scalar("SELECT MainID FROM ZlSpClass WHERE ClassName = ?", {name}).toInt(); };
    // Class 0 leaves C in no class, so only the whole-warehouse load finds it.
    const QList<QPair<QString, int>> styles{{"A", classOf("衬衫")}, {"B", classOf("女装")}, {"C", 0}};
    for (const auto &[code, cls] : styles)
        dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, SpDw, ClassID, SpState) VALUES (?, ?, '件', ?, '启用')",
            {code, code + "名", cls});
    // Afterwards warehouse 1 holds A 红 M 10, A 红 L 4, B 白 S 3 and C 黑 F 2 on record.
    Posting::audit(dm, BillKind::CKJH,
        store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}, {"A", "红", "L", 4, 10}, {"B", "白", "S", 3, 20},
                                          {"C", "黑", "F", 2, 5}}),
        "admin");
    // A 蓝 M has stock only in warehouse 2, 6 pieces.
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 2, {{"A", "蓝", "M", 6, 10}}), "admin");
    // Sold out: a stock row at 0 is nothing to count.
    Posting::audit(dm, BillKind::SXCH, store(dm, BillKind::SXCH, 1, {{"A", "红", "L", 4, 30}}), "admin");
}

Bill TstStockTake::take(int ck)
{
    // A stock-take bill with a fixed header; the code only names the bill while it is held in
    // memory.
    Bill b(BillKind::KCPD);
    b.header.billCode = "PD.x";
    b.header.man = "张三";
    b.header.dDate = QDate(2026, 3, 5);
    b.header.ckId = ck;
    return b;
}

void TstStockTake::scanningCountsAndFillsOnRecord()
{
    Tdm &dm = m_set->dm();
    Bill b = take();
    // The first scan adds a line counted 1. The second finds that line by code, colour and size
    // and adds 1, so both calls return the same row.
    const int row = StockTake::scan(dm, b, variant("A", "红", "M"));
    QCOMPARE(StockTake::scan(dm, b, variant("A", "红", "M")), row);
    QCOMPARE(b.lines[row].spPdQty, Money(2));
    QCOMPARE(b.lines[row].spSysQty, Money(10));
    // The difference is counted minus on record: 2 − 10 = −8.
    QCOMPARE(b.lines[row].spQty, Money(-8));
    // A variant without a stock row in this warehouse: 0 on record.
    const int other = StockTake::scan(dm, b, variant("A", "蓝", "M"));
    QCOMPARE(b.lines[other].spSysQty, Money());
    QCOMPARE(b.lines[other].spQty, Money(1));
    QCOMPARE(b.storedLines().size(), 2);
    // validate() yields nothing here because every line has a count.
    QVERIFY(!b.validate());
}

void TstStockTake::pickingAgainFindsTheLine_data()
{
    // In the first row the picked quantities leave the count blank, so the later pick keeps the
    // typed 3. In the second row they are counts, so 3 + 2 = 5.
    QTest::addColumn<bool>("withCounts");
    QTest::addColumn<QString>("counted"); // of A red M after counting 3 first, then picking it again with 2
    QTest::newRow("goods picker: quantities are no counts") << false << "3";
    QTest::newRow("colour and size entry: counts add up") << true << "5";
}

void TstStockTake::pickingAgainFindsTheLine()
{
    QFETCH(bool, withCounts);
    QFETCH(QString, counted);
    Tdm &dm = m_set->dm();
    Bill b = take();
    QList<int> rows = StockTake::pick(dm, b, {variant("A", "红", "M", 7)}, 0, withCounts);
    QCOMPARE(rows, QList<int>{0});
    // Without counts the new line's count is left blank, not set to 7.
    QCOMPARE(b.lines[0].pdQtyBlank, !withCounts);
    b.lines[0].spPdQty = Money(3);
    b.lines[0].pdQtyBlank = false;
    // Picked again with another variant, from a later row: the known one keeps its line.
    rows = StockTake::pick(dm, b, {variant("B", "白", "S", 2), variant("A", "红", "M", 2)}, 5, withCounts);
    QCOMPARE(rows, (QList<int>{5, 0}));
    QCOMPARE(b.lines[0].spPdQty, Money::fromString(counted));
    // B 白 S is on record 3 in warehouse 1.
    QCOMPARE(b.lines[5].spSysQty, Money(3));
    // The runs differ only in whether B's count is blank; when it is blank, B's line is not among
    // the stored lines, leaving just A's.
    QCOMPARE(b.storedLines().size(), withCounts ? 2 : 1);
}

void TstStockTake::wholeWarehouseOrClass_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("lines"); // code colour size on record
    QTest::newRow("whole warehouse") << "" << QStringList{"A 红 M 10", "B 白 S 3", "C 黑 F 2"};
    QTest::newRow("a class with the classes below it") << "男装" << QStringList{"A 红 M 10"};
    QTest::newRow("a class of its own") << "女装" << QStringList{"B 白 S 3"};
}

void TstStockTake::wholeWarehouseOrClass()
{
    QFETCH(QString, className);
    QFETCH(QStringList, lines);
    Tdm &dm = m_set->dm();
    // Class 0 asks for the whole warehouse.
    const int cls = className.isEmpty() ? 0 : dm.scalar("SELECT MainID FROM ZlSpClass WHERE ClassName = ?", {className}).toInt();
    Bill b = take();
    // Each listed line has a blank count and its quantity on record. A 红 L (sold down to 0) and A
    // 蓝 M (warehouse 2 only) never appear.
    const QList<int> rows = StockTake::loadWarehouse(dm, b, cls);
    QStringList found;
    for (int r : rows) {
        const BillLine &l = b.lines.at(r);
        QVERIFY(l.pdQtyBlank);
        found << QStringLiteral("%1 %2 %3 %4").arg(l.spCode, l.spColor, l.spSize, l.spSysQty.toString());
    }
    QCOMPARE(found, lines);
    // Loaded again: nothing new, nothing doubled.
    QVERIFY(StockTake::loadWarehouse(dm, b, cls).isEmpty());
    // Nothing was counted, so every loaded row is still uncounted.
    QCOMPARE(StockTake::uncounted(b), rows);
}

// The warehouse listed, A counted 8 of 10, the rest left uncounted and counted as 0:
// the audit brings every key to what was counted, the un-audit back.
void TstStockTake::uncountedAsZeroPostsTheLoss()
{
    Tdm &dm = m_set->dm();
    Bill b = take();
    StockTake::loadWarehouse(dm, b);
    QVERIFY(b.validate()); // uncounted lines are incomplete
    // lineOf finds the loaded line by code, colour and size.
    const int a = b.lineOf("A", "红", "M");
    b.lines[a].spPdQty = Money(8);
    b.lines[a].pdQtyBlank = false;
    // recalc refreshes the difference: 8 − 10 = −2.
    b.recalc();
    QCOMPARE(b.lines[a].spQty, Money(-2));
    // The blank counts of B and C become 0, after which validate passes.
    StockTake::countAsZero(b);
    QVERIFY(StockTake::uncounted(b).isEmpty());
    QVERIFY(!b.validate());
    const QString code = BillStore::saveNew(dm, b, "admin");
    Posting::audit(dm, BillKind::KCPD, code, "admin");
    // The audit sets each key to its count: A to 8, and B and C to 0.
    QCOMPARE(stock(dm, 1, "A").count, Money(8));
    QCOMPARE(stock(dm, 1, "B", "白", "S").count, Money());
    QCOMPARE(stock(dm, 1, "C", "黑", "F").count, Money());
    QCOMPARE(stock(dm, 1, "A").money, Money(100)); // counting changes quantities only
    // The un-audit restores the quantities that were on record before the count.
    Posting::unaudit(dm, BillKind::KCPD, code, "admin");
    QCOMPARE(stock(dm, 1, "A").count, Money(10));
    QCOMPARE(stock(dm, 1, "B", "白", "S").count, Money(3));
}

void TstStockTake::anotherWarehouseRefreshesOnRecord()
{
    Tdm &dm = m_set->dm();
    Bill b = take();
    StockTake::scan(dm, b, variant("A", "蓝", "M"));
    // A 蓝 M has no stock row in warehouse 1.
    QCOMPARE(b.lines[0].spSysQty, Money());
    b.header.ckId = 2;
    // After the header moves to warehouse 2, the existing line reads its quantity on record again
    // and is recalculated: 1 − 6 = −5.
    StockTake::refreshOnRecord(dm, b);
    QCOMPARE(b.lines[0].spSysQty, Money(6));
    QCOMPARE(b.lines[0].spQty, Money(-5));
}

QTEST_GUILESS_MAIN(TstStockTake)
#include "tst_stocktake.moc"
