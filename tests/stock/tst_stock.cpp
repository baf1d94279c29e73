/*
 * Tests stock bookkeeping against a fresh test account set on each database backend. It checks
 * that recomputing StockInfo from the documents gives back exactly what posting produced and
 * repairs tampered rows. It also checks that the stock views filter and compute as expected: the
 * style list, the per-variant grid, the in/out detail, size matrices and the printed matrix
 * report. initTestCase_data adds one row per backend, so every test runs on each. init builds a
 * new TestAccountSet and gates the test on it through LT_REQUIRE_BACKEND, and cleanup drops it.
 * Helpers turn StockInfo into keyed, sorted text for comparison, and posSale records a register
 * sale and posts its stock move directly.
 */
#include "billfixtures.h"
#include "inoutdetail.h"
#include "listquery.h"
#include "posting.h"
#include "stockrecompute.h"
#include "stockview.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace BillFixtures;

namespace {

using Table = QMap<QString, Row>;

// Every stock row by its key.
Table snapshot(Tdm &dm)
{
    Table t;
    QSqlQuery q = dm.exec("SELECT StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney FROM StockInfo");
    while (q.next()) {
        Row r;
        r.exists = true;
        r.count = Money::fromVariant(q.value(4));
        r.cosQty = Money::fromVariant(q.value(5));
        r.money = Money::fromVariant(q.value(6));
        // The key is "StockID|SpCode|SpColor|SpSize", for example "1|A|红|M". QMap keeps keys
        // sorted, so describe gives a stable order.
        t.insert(QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString(),
                                                                          q.value(3).toString()),
                 r);
    }
    return t;
}

QString describe(const Table &t)
{
    // Each row becomes key=count/cost quantity/money, joined by spaces. Comparing these strings
    // makes a failed QCOMPARE print both whole tables.
    QStringList out;
    for (auto it = t.cbegin(); it != t.cend(); ++it)
        out << QStringLiteral("%1=%2/%3/%4").arg(it.key(), it->count.toString(), it->cosQty.toString(), it->money.toString());
    return out.join(QLatin1Char(' '));
}

// The rows of a list query as "field=value" per row, sorted.
QStringList rowsOf(Tdm &dm, const QString &sql, const QVariantList &values, const QStringList &fields)
{
    QSqlQuery q = dm.exec(sql, values);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = q.value(f);
            // NULL shows as "-" so it cannot be confused with an empty value; other values are
            // trimmed.
            cells << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
        }
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the result independent of the query's row order.
    out.sort();
    return out;
}

void addGoods(Tdm &dm, const QString &code, const QString &name, int classId = 0)
{
    dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, ClassID, SpDw) VALUES (?, ?, ?, ?)", {code, name, classId, "件"});
}

// A settled POS sale posted the way the register posts it.
void posSale(Tdm &dm, const QString &code, int ck, const QString &spCode, const QString &color, const QString &size, int qty)
{
    // ISSH is true, so the sale counts as settled; the detail query lists it as audited.
    dm.exec("INSERT INTO SXPOS (BillCode, dDate, ISSH, CKid) VALUES (?, ?, ?, ?)",
            {code, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), true, ck});
    dm.exec("INSERT INTO SXPOS_2 (BillCode, SpCode, SpColor, SpSize, SpQty) VALUES (?, ?, ?, ?, ?)",
            {code, spCode, color, size, qty});
    StockMove m;
    m.stockId = ck;
    m.spCode = spCode;
    m.spColor = color;
    m.spSize = size;
    // A sale takes stock out, so the move is negative: selling 2 posts -2.
    m.qty = Money(-qty);
    // Posted straight through Posting::apply, with no audit step.
    Posting::apply(dm, {m});
}

} // namespace

class TstStock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void recomputeAfterRandomPostingsChangesNothing();
    void recomputeRepairsTamperedRows_data();
    void recomputeRepairsTamperedRows();
    void stylesFollowNoShow0AndWarehouse_data();
    void stylesFollowNoShow0AndWarehouse();
    void searchWithoutFieldMatchesCodeOrName_data();
    void searchWithoutFieldMatchesCodeOrName();
    void lowerGridCostAndValue();
    void inOutDetailOfTransfer();
    void sizeMatrixFollowsShopOrder();
    void matrixReportSplitsWideWarehouses();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

void TstStock::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstStock::recomputeAfterRandomPostingsChangesNothing()
{
    Tdm &dm = m_set->dm();
    // A second warehouse gives ids 1 and 2 for the random bills.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // A fixed seed makes the same bills and toggles on every run.
    QRandomGenerator rng(20261213);
    const QList<BillKind> kinds{BillKind::CKJH, BillKind::CKTH, BillKind::SXCH, BillKind::SXTH, BillKind::SPRK,
                                BillKind::SPCK, BillKind::CKDB, BillKind::KCPD};
    const char *codes[] = {"A", "B"};
    const char *colors[] = {"红", "蓝"};
    const char *sizes[] = {"S", "M", "L"};
    QList<QPair<BillKind, QString>> bills;
    for (int i = 0; i < 30; ++i) {
        QList<L> lines;
        const int n = 1 + int(rng.bounded(4));
        for (int j = 0; j < n; ++j)
            lines << L{codes[rng.bounded(2)], colors[rng.bounded(2)], sizes[rng.bounded(3)], 1 + int(rng.bounded(9)),
                       1 + rng.bounded(50) / 3.0};
        const BillKind k = kinds.at(rng.bounded(int(kinds.size())));
        // The warehouse is 1 or 2, and 3 - ck passes the other one (1 gives 2, 2 gives 1).
        const int ck = 1 + int(rng.bounded(2));
        bills << qMakePair(k, store(dm, k, ck, lines, 3 - ck));
    }
    QSet<QString> audited;
    // Random bills are toggled: audited when not yet audited, unaudited otherwise. Bills end in
    // mixed states, some posted and reversed several times.
    for (int step = 0; step < 70; ++step) {
        const auto &[k, code] = bills.at(rng.bounded(int(bills.size())));
        if (audited.contains(code)) {
            Posting::unaudit(dm, k, code, "admin");
            audited.remove(code);
        } else {
            Posting::audit(dm, k, code, "admin");
            audited.insert(code);
        }
    }
    posSale(dm, "POS1", 1, "A", "红", "M", 2);
    posSale(dm, "POS2", 2, "C", "黑", "XL", 1); // a variant only the register ever moved

    const Table before = snapshot(dm);
    // More than five rows shows the random run produced real stock to compare.
    QVERIFY(before.size() > 5);
    StockRecompute::quantities(dm);
    StockRecompute::costs(dm);
    const Table after = snapshot(dm);
    // Both recomputes together must leave count, cost quantity and money unchanged in every row.
    QCOMPARE(describe(after), describe(before));
}

void TstStock::recomputeRepairsTamperedRows_data()
{
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("wrong quantity") << "UPDATE StockInfo SET SpCount = 99 WHERE StockID = 1 AND SpCode = ?" << QVariantList{"A"};
    QTest::newRow("wrong cost") << "UPDATE StockInfo SET SpCosQty = 3, SpMoney = 1 WHERE StockID = 1 AND SpCode = ?"
                                << QVariantList{"A"};
    QTest::newRow("missing row") << "DELETE FROM StockInfo WHERE StockID = 2 AND SpCode = ?" << QVariantList{"A"};
    QTest::newRow("row without documents")
        << "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (1, ?, '绿', 'S', 7, 7, 70)"
        << QVariantList{"Z"};
}

void TstStock::recomputeRepairsTamperedRows()
{
    QFETCH(QString, tamper);
    QFETCH(QVariantList, values);
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // The good state: warehouse 1 gets A红M 10, moves 4 of it to warehouse 2, and sells 5 of A蓝S
    // from a stock of 3, leaving -2.
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}, {"A", "蓝", "S", 3, 9}}), "admin");
    Posting::audit(dm, BillKind::CKDB, store(dm, BillKind::CKDB, 1, {{"A", "红", "M", 4, 12}}, 2), "admin");
    Posting::audit(dm, BillKind::SXCH, store(dm, BillKind::SXCH, 1, {{"A", "蓝", "S", 5, 30}}), "admin");
    const Table good = snapshot(dm);

    dm.exec(tamper, values);
    // The tamper must really change the table, or the repair check would pass on its own.
    QVERIFY(describe(snapshot(dm)) != describe(good));
    StockRecompute::quantities(dm);
    StockRecompute::costs(dm);
    Table repaired = snapshot(dm);
    // A row no document names stays, emptied.
    const QString stray = QStringLiteral("1|Z|绿|S");
    if (repaired.contains(stray)) {
        // take removes the stray row, so what remains can be compared with the state before
        // tampering.
        const Row r = repaired.take(stray);
        QCOMPARE(r.count, Money());
        QCOMPARE(r.cosQty, Money());
        QCOMPARE(r.money, Money());
    }
    QCOMPARE(describe(repaired), describe(good));
}

void TstStock::stylesFollowNoShow0AndWarehouse_data()
{
    QTest::addColumn<bool>("noShow0");
    QTest::addColumn<int>("stockId");
    QTest::addColumn<QStringList>("expected");
    // A: 6 in warehouse 1; B: 0 in warehouse 1 and 2 in warehouse 2; C: every row 0; D: no row.
    QTest::newRow("all, zeros shown") << false << 0 << QStringList{"A|6", "B|2", "C|0", "D|-"};
    QTest::newRow("all, zeros hidden") << true << 0 << QStringList{"A|6", "B|2"};
    QTest::newRow("warehouse 1") << false << 1 << QStringList{"A|6", "B|0", "C|0"};
    QTest::newRow("warehouse 1, zeros hidden") << true << 1 << QStringList{"A|6"};
    QTest::newRow("warehouse 2") << false << 2 << QStringList{"B|2"};
}

void TstStock::stylesFollowNoShow0AndWarehouse()
{
    QFETCH(bool, noShow0);
    QFETCH(int, stockId);
    QFETCH(QStringList, expected);
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    for (const char *c : {"A", "B", "C", "D"})
        addGoods(dm, c, QStringLiteral("款") + c);
    // A ends at 6 in warehouse 1. B gets 3 in and 3 out there, then 2 in warehouse 2. C is audited
    // and then unaudited, which leaves a zero row. D never moves and has no row.
    Posting::audit(dm, BillKind::SPRK, store(dm, BillKind::SPRK, 1, {{"A", "红", "M", 6, 10}, {"B", "红", "M", 3, 1}}), "admin");
    Posting::audit(dm, BillKind::SPCK, store(dm, BillKind::SPCK, 1, {{"B", "红", "M", 3, 1}}), "admin");
    Posting::audit(dm, BillKind::SPRK, store(dm, BillKind::SPRK, 2, {{"B", "蓝", "L", 2, 1}}), "admin");
    const QString c = store(dm, BillKind::SPRK, 1, {{"C", "红", "M", 1, 1}});
    Posting::audit(dm, BillKind::SPRK, c, "admin");
    Posting::unaudit(dm, BillKind::SPRK, c, "admin");

    StockView::Filter f;
    f.noShow0 = noShow0;
    f.stockId = stockId;
    const ListQuery q = StockView::styles(dm, f);
    QSqlQuery rows = dm.exec(q.innerSql(), q.values());
    QStringList got;
    while (rows.next())
        got << rows.value("SpCode").toString() + "|"
                   + (rows.value("SpCount").isNull() ? QStringLiteral("-") : Money::fromVariant(rows.value("SpCount")).toString());
    got.sort();
    QCOMPARE(got, expected);
}

void TstStock::searchWithoutFieldMatchesCodeOrName_data()
{
    QTest::addColumn<int>("field"); // index into the field list, -1 none
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no field, code") << -1 << "T10" << false << QStringList{"T100", "T101"};
    QTest::newRow("no field, name") << -1 << "风衣" << false << QStringList{"T101", "X9"};
    QTest::newRow("no field, exact") << -1 << "X9" << true << QStringList{"X9"};
    QTest::newRow("name contains") << 1 << "风衣" << false << QStringList{"T101", "X9"};
    QTest::newRow("name exact") << 1 << "风衣" << true << QStringList{"X9"};
    QTest::newRow("wildcards are literal") << -1 << "%" << false << QStringList{"P%1"};
    QTest::newRow("empty text") << 0 << "" << false << QStringList{"P%1", "T100", "T101", "X9"};
}

void TstStock::searchWithoutFieldMatchesCodeOrName()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QStringList, expected);
    Tdm &dm = m_set->dm();
    addGoods(dm, "T100", "衬衫");
    addGoods(dm, "T101", "长款风衣");
    addGoods(dm, "X9", "风衣");
    addGoods(dm, "P%1", "裤子");
    StockView::Filter f;
    // searchFieldOf turns the row's index into the filter's field.
    f.field = StockView::searchFieldOf(field);
    f.text = text;
    f.exact = exact;
    const ListQuery q = StockView::styles(dm, f);
    QCOMPARE(rowsOf(dm, q.innerSql(), q.values(), {"SpCode"}), expected);
}

void TstStock::lowerGridCostAndValue()
{
    Tdm &dm = m_set->dm();
    addGoods(dm, "A", "甲");
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}, {"A", "红", "M", 10, 14}}), "admin");
    // Cost: 10 at 10 plus 10 at 14 is 20 pieces for 240, an average of 12. Selling 5 leaves 15,
    // worth 15 × 12 = 180. 蓝/S is sold with none bought, leaving -2 at no cost.
    Posting::audit(dm, BillKind::SXCH, store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 5, 30}, {"A", "蓝", "S", 2, 30}}), "admin");
    const ListQuery q = StockView::stockRows(dm, "A", 0, false);
    const QStringList rows = rowsOf(dm, q.innerSql(), q.values(), {"SpColor", "SpSize", "SpCount", "SpCosPrice", "SpMoney"});
    QCOMPARE(rows.size(), 2);
    QSqlQuery r = dm.exec(q.innerSql() + " ORDER BY b.SpColor", q.values());
    QVERIFY(r.next());
    // 红/M: 15 on hand at 12; 蓝/S: sold without cost, value 0.
    const Money cost = Money::fromVariant(r.value("SpCosPrice")), value = Money::fromVariant(r.value("SpMoney"));
    // Money(-1) stands for a missing second row, which the size check above already rules out.
    const Money cost2 = r.next() ? Money::fromVariant(r.value("SpCosPrice")) : Money(-1);
    // The two costs are compared as a set, so the check does not depend on which colour sorts
    // first.
    QCOMPARE(QSet<QString>({cost.toString(), cost2.toString()}), QSet<QString>({Money(12).toString(), Money().toString()}));
    QVERIFY(value == Money(180) || value == Money());
    // averageCost divides money by quantity (240 / 20 = 12) and gives 0 for zero quantity rather
    // than dividing. stockValue scales that to the count on hand: 15 × 240 / 20 = 180.
    QCOMPARE(StockView::averageCost(Money(20), Money(240)), Money(12));
    QCOMPARE(StockView::averageCost(Money(), Money(5)), Money());
    QCOMPARE(StockView::stockValue(Money(15), Money(20), Money(240)), Money(180));
    // A cost that does not divide evenly: 3 for 100 costs 33.3333 each, not 33.
    Posting::audit(dm, BillKind::CKJH, store(dm, BillKind::CKJH, 1, {{"B", "红", "M", 3, 10}}), "admin");
    // The money is forced to 100 for the 3 pieces just posted.
    dm.exec("UPDATE StockInfo SET SpMoney = 100 WHERE SpCode = 'B'");
    const ListQuery b = StockView::stockRows(dm, "B", 0, false);
    QSqlQuery rb = dm.exec(b.innerSql(), b.values());
    QVERIFY(rb.next());
    QCOMPARE(Money::fromVariant(rb.value("SpCosPrice")), Money::fromString("33.3333"));
    QCOMPARE(Money::fromVariant(rb.value("SpMoney")), Money::fromString("100"));
    const ListQuery hidden = StockView::stockRows(dm, "A", 1, true);
    // Both colours stay listed in warehouse 1 with zeros hidden, because neither count is zero (15
    // and -2).
    QCOMPARE(rowsOf(dm, hidden.innerSql(), hidden.values(), {"SpColor"}), QStringList({"红", "蓝"}));
}

void TstStock::inOutDetailOfTransfer()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    // A transfer of 5 from warehouse 1 to 2 inside the March range, a draft sale left unaudited, a
    // receipt dated outside the range, and a register sale.
    const QString t = store(dm, BillKind::CKDB, 1, {{"A", "红", "M", 5, 12}}, 2, QDate(2026, 3, 10));
    Posting::audit(dm, BillKind::CKDB, t, "admin");
    const QString draft = store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 30}}, -1, QDate(2026, 3, 11));
    store(dm, BillKind::SPRK, 1, {{"A", "红", "M", 9, 1}}, -1, QDate(2026, 4, 1)); // outside the range
    posSale(dm, "POS1", 1, "A", "红", "M", 2);

    InOutDetail::Filter f;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    const QStringList fields{"StockID", "BillCode", "BillType", "SHState", "SpQty", "SpColor"};
    auto run = [&] {
        const Condition c = InOutDetail::query(dm, f);
        QStringList rows = rowsOf(dm, c.sql, c.values, fields);
        for (QString &r : rows)
            r.replace(QRegularExpression("\\.0+(?=\\||$)"), QString()); // 5.0000 → 5
        return rows;
    };
    // With the default filter only audited documents appear, and the transfer shows twice: -5 in
    // warehouse 1 and +5 in warehouse 2.
    QCOMPARE(run(), QStringList({"1|" + t + "|仓库调拨单|已审核|-5|红", "1|POS1|前台POS单据|已审核|-2|红",
                                 "2|" + t + "|仓库调拨单|已审核|5|红"}));
    f.stockId = 2;
    QCOMPARE(run(), QStringList({"2|" + t + "|仓库调拨单|已审核|5|红"}));
    f.stockId = 0;
    f.state = BillState::NotAudited;
    QCOMPARE(run(), QStringList({"1|" + draft + "|销售出货单|未审核|-1|红"}));
    f.state = BillState::All;
    f.spColor = "蓝";
    QCOMPARE(run(), QStringList());
    f.spColor = "红";
    f.spCode = "A";
    f.spSize = "M";
    // All four in-range lines match: both sides of the transfer, the register sale and the draft.
    QCOMPARE(run().size(), 4);
}

void TstStock::sizeMatrixFollowsShopOrder()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    int place = 0;
    for (const char *s : {"S", "M", "L", "XL"})
        dm.exec("INSERT INTO ZlSize (SizeCode, SizeName, SortNo) VALUES (?, ?, ?)", {QString::number(place), s, ++place});
    place = 0;
    for (const char *c : {"白", "黑", "红"})
        dm.exec("INSERT INTO ZlSpColor (ColorCode, SpColor, SortNo) VALUES (?, ?, ?)", {QString::number(place), c, ++place});
    // 紫 is not in ZlSpColor, so it has no sort number.
    Posting::audit(dm, BillKind::SPRK,
        store(dm, BillKind::SPRK, 1, {{"A", "红", "XL", 1, 1}, {"A", "红", "S", 2, 1}, {"A", "白", "M", 3, 1},
                                      {"A", "紫", "L", 4, 1}, {"A", "黑", "M", 1, 1}}), "admin");
    Posting::audit(dm, BillKind::SPCK, store(dm, BillKind::SPCK, 1, {{"A", "黑", "M", 1, 1}}), "admin");
    Posting::audit(dm, BillKind::SPRK, store(dm, BillKind::SPRK, 2, {{"A", "黑", "L", 5, 1}}), "admin");

    const QList<StockView::SizeMatrix> all = StockView::sizeMatrices(dm, "A", 0, false);
    // One matrix per warehouse that holds stock of A.
    QCOMPARE(all.size(), 2);
    const StockView::SizeMatrix &m = all.at(0);
    QCOMPARE(m.stockId, 1);
    // Colours follow SortNo, with the unlisted 紫 after them; sizes follow their sort numbers, not
    // the order they were posted.
    QCOMPARE(m.colors, QStringList({"白", "黑", "红", "紫"}));
    QCOMPARE(m.sizes, QStringList({"S", "M", "L", "XL"}));
    // cell takes a colour row and a size column: (2,0) is 红/S with 2, (2,3) is 红/XL with 1, and
    // (3,2) is 紫/L with 4. 红's row totals 3. The M column is 白 3 plus 黑 0, so also 3. The whole
    // matrix is 1+2+3+4 = 10.
    QCOMPARE(m.cell(2, 0), Money(2));
    QCOMPARE(m.cell(2, 3), Money(1));
    QCOMPARE(m.cell(3, 2), Money(4));
    QCOMPARE(m.rowTotal(2), Money(3));
    QCOMPARE(m.columnTotal(1), Money(3));
    QCOMPARE(m.total(), Money(10));

    // Zeros hidden: the empty 黑 row drops out of warehouse 1.
    const QList<StockView::SizeMatrix> shown = StockView::sizeMatrices(dm, "A", 1, true);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).colors, QStringList({"白", "红", "紫"}));
    // Warehouse 2 holds only the 5 of 黑/L.
    QCOMPARE(StockView::sizeMatrices(dm, "A", 2, false).at(0).total(), Money(5));
}

// The printed matrix has 14 size columns: a warehouse with more sizes continues in
// a second block with the remaining sizes, and every block keeps its own colours.
void TstStock::matrixReportSplitsWideWarehouses()
{
    StockView::SizeMatrix wide;
    wide.stockName = "总仓";
    wide.colors = {"红", "黑"};
    for (int s = 1; s <= 16; ++s)
        wide.sizes << QString("S%1").arg(s);
    // 红 has 1 in all 16 sizes. 黑 is empty except for 7 in the sixteenth size.
    wide.cells = {QList<Money>(16, Money(1)), QList<Money>(16, Money())};
    wide.cells[1][15] = Money(7);
    StockView::SizeMatrix narrow;
    narrow.stockName = "分仓";
    narrow.colors = {"白"};
    narrow.sizes = {"M"};
    narrow.cells = {{Money(2)}};

    const StockView::MatrixReport r = StockView::matrixReport({wide, narrow}, " A ", "长款风衣");
    // Three main rows: the wide warehouse split into a block of 14 sizes and a block of 2, then
    // the narrow warehouse.
    QCOMPARE(r.mainRows.size(), 3);
    const auto mainValue = [&](int row, const QString &column) { return r.mainRows.at(row).at(r.mainColumns.indexOf(column)); };
    const auto detailValue = [&](int row, const QString &column) { return r.detailRows.at(row).at(r.detailColumns.indexOf(column)); };
    // The code " A " is stored trimmed.
    QCOMPARE(mainValue(0, "SpCode").toString(), QString("A"));
    QCOMPARE(mainValue(0, "S14").toString(), QString("S14"));
    // In the second block the S1 column holds the fifteenth size, and columns past the remaining
    // sizes are empty.
    QCOMPARE(mainValue(1, "S1").toString(), QString("S15"));
    QCOMPARE(mainValue(1, "S3").toString(), QString());
    QCOMPARE(mainValue(2, "CKName").toString(), QString("分仓"));
    // 红 and 黑 in each of the two blocks, then 白.
    QCOMPARE(r.detailRows.size(), 5);
    // Detail row 2 is 红 in block 2, whose first column is S15.
    QCOMPARE(detailValue(2, "Block").toString(), QString("2"));
    QCOMPARE(detailValue(2, "Q1").value<Money>(), Money(1));
    QVERIFY(detailValue(1, "Q1").isNull()); // no stock: blank, not 0
    QCOMPARE(detailValue(3, "Q2").value<Money>(), Money(7));
    QCOMPARE(detailValue(3, "Total").value<Money>(), Money(7));
    // Total is the colour's sum over all 16 sizes, not just the 14 in its own block.
    QCOMPARE(detailValue(0, "Total").value<Money>(), Money(16));
    // Block numbers carry on across warehouses, so the narrow one is block 3.
    QCOMPARE(detailValue(4, "Block").toString(), QString("3"));
}

QTEST_GUILESS_MAIN(TstStock)
#include "tst_stock.moc"
