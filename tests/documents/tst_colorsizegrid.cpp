/*
 * Tests ColorSizeGrid, which loads one style as a grid of colours by sizes with the stock of one
 * warehouse, takes a quantity per cell and hands the filled cells to a Bill as picked lines. Each
 * test gets a fresh TestAccountSet from init, seeded with two listed colours, four sizes, the
 * style A1 with seven variants and stock rows in warehouses 1 and 2; cleanup drops it. Tests load
 * the grid and then read its shape and stock, set quantities and check the totals, or pass
 * picked() to Bill::fillPicked. Every test runs once for each row that TestDb::addBackendRows
 * adds.
 */
#include "bill.h"
#include "catalogueorder.h"
#include "colorsizegrid.h"
#include "lterror.h"
#include "testdb.h"

#include <QTest>

#include <memory>

// A style as colours by sizes with the stock of one warehouse, and the quantities
// entered in it as the lines of a bill.
class TstColorSizeGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void tableOfTheStyle();
    void followsTheShopsOrder();
    void quantities_data();
    void quantities();
    void linesOfTheBill_data();
    void linesOfTheBill();
    void unknownStyle();

private:
    Tdm &dm() { return m_set->dm(); }
    std::unique_ptr<TestAccountSet> m_set;
};

void TstColorSizeGrid::init()
{
    // A new set per test keeps the rows inserted by one test out of the next.
    m_set = std::make_unique<TestAccountSet>();
    if (!m_set->ok())
        QSKIP("backend not available");
    // Sizes entered S, L, M, XL; 蓝 is a colour the list does not know.
    dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES ('01', '红'), ('02', '黑')");
    dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES ('1', 'S'), ('2', 'L'), ('3', 'M'), ('4', 'XL')");
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpPrice, SpOutPrice) "
              "VALUES ('A1', '衬衫', '纯棉', '件', 50.5, 99)");
    // Variants go in shuffled, with SH numbered 1 to 7 in this order and SpSn as code, colour and
    // size joined. The grid's order below comes from the colour and size lists, not from SH.
    const QList<QStringList> variants { { "蓝", "M" }, { "黑", "M" }, { "红", "XL" }, { "红", "S" }, { "黑", "S" },
        { "红", "M" }, { "红", "L" } };
    int sh = 0;
    for (const QStringList &v : variants)
        dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpSn, SH) VALUES ('A1', ?, ?, ?, ?)",
            { v[0], v[1], "A1" + v[0] + v[1], ++sh });
    // Stock of two warehouses; 黑 L is no variant but has a stray row that must not show.
    dm().exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES "
              "(1, 'A1', '红', 'M', 5, 50, 250), (1, 'A1', '黑', 'S', -2, 50, -100), (2, 'A1', '红', 'M', 9, 50, 450), "
              "(1, 'A1', '黑', 'L', 7, 0, 0), (1, 'B2', '红', 'S', 3, 0, 0)");
}

void TstColorSizeGrid::tableOfTheStyle()
{
    const ColorSizeGrid g = ColorSizeGrid::load(dm(), "A1", 1);
    QCOMPARE(g.style().spName, QStringLiteral("衬衫"));
    QCOMPARE(g.style().spKg, QStringLiteral("纯棉"));
    QCOMPARE(g.style().spPrice, Money::fromString("50.5"));
    // Colours of the list in its order, then the unknown ones; sizes likewise.
    QCOMPARE(g.colors(), QStringList({ "红", "黑", "蓝" }));
    QCOMPARE(g.sizes(), QStringList({ "S", "L", "M", "XL" }));
    // Rows are 红, 黑, 蓝 and columns S, L, M, XL. 红 has every size, 黑 only S and M, and 蓝 only M,
    // which gives these three masks.
    const QStringList shape { "XXXX", "X.X.", "..X." };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(g.exists(r, c), shape[r][c] == 'X');
    QCOMPARE(g.stock(0, 2), Money(5));   // 红 M
    QCOMPARE(g.stock(1, 0), Money(-2));  // 黑 S
    QCOMPARE(g.stock(0, 0), Money());    // 红 S: no row
    QCOMPARE(g.stock(1, 1), Money());    // 黑 L: not a variant
    // Warehouse 2 holds 9 of 红 M, so the stock read depends on the warehouse passed to load.
    QCOMPARE(ColorSizeGrid::load(dm(), "A1", 2).stock(0, 2), Money(9));
    // A warehouse id with no rows yields empty stock rather than an error.
    QCOMPARE(ColorSizeGrid::load(dm(), "A1", -1).stock(0, 2), Money());
}

void TstColorSizeGrid::followsTheShopsOrder()
{
    // Moving M up one place gives S, M, L, XL. Moving 黑 up one place puts it ahead of 红.
    const QVariant m = dm().scalar("SELECT iID FROM ZlSize WHERE SizeName = 'M'");
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), m, -1));
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::colors(), dm().scalar("SELECT iID FROM ZlSpColor WHERE SpColor = '黑'"), -1));
    const ColorSizeGrid g = ColorSizeGrid::load(dm(), "A1", 1);
    QCOMPARE(g.sizes(), QStringList({ "S", "M", "L", "XL" }));
    QCOMPARE(g.colors(), QStringList({ "黑", "红", "蓝" }));
    QCOMPARE(g.stock(1, 1), Money(5)); // 红 M moved with its column
}

void TstColorSizeGrid::quantities_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<bool>("taken");
    // Cell (0,2) is 红 M, a variant. (1,1) is 黑 L, which is no variant, and row 3 lies past the
    // three colours. Negative amounts are refused. Zero is taken even where no variant exists,
    // since it leaves the cell empty.
    QTest::newRow("variant") << 0 << 2 << "3" << true;
    QTest::newRow("decimal") << 0 << 2 << "1.5" << true;
    QTest::newRow("zero") << 0 << 2 << "0" << true;
    QTest::newRow("negative") << 0 << 2 << "-1" << false;
    QTest::newRow("no variant") << 1 << 1 << "2" << false;
    QTest::newRow("no variant, zero") << 1 << 1 << "0" << true;
    QTest::newRow("outside") << 3 << 0 << "1" << false;
}

void TstColorSizeGrid::quantities()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, qty);
    QFETCH(bool, taken);
    ColorSizeGrid g = ColorSizeGrid::load(dm(), "A1", 1);
    // 红 S holds 10 first, so the row total and the grand total count a second cell. before records
    // the cell so that a refused set can be shown to leave it unchanged.
    QVERIFY(g.setQuantity(0, 0, Money(10)));
    const Money before = g.quantity(row, column);
    QCOMPARE(g.setQuantity(row, column, Money::fromString(qty)), taken);
    QCOMPARE(g.quantity(row, column), taken ? Money::fromString(qty) : before);
    // q is what column M should hold: the entered amount only when (0,2) accepted it. For
    // "decimal" that gives a row total of 11.5, a column total of 1.5 and a grand total of 11.5.
    const Money q = row == 0 && column == 2 && taken ? Money::fromString(qty) : Money();
    QCOMPARE(g.rowTotal(0), Money(10) + q);
    QCOMPARE(g.columnTotal(2), q);
    QCOMPARE(g.total(), Money(10) + q);
}

void TstColorSizeGrid::linesOfTheBill_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("price");
    // The purchase takes the style's SpPrice of 50.5 and the sale its SpOutPrice of 99, as seeded
    // in init.
    QTest::newRow("purchase") << int(BillKind::CKJH) << "50.5";
    QTest::newRow("sale") << int(BillKind::SXCH) << "99";
}

void TstColorSizeGrid::linesOfTheBill()
{
    QFETCH(int, kind);
    QFETCH(QString, price);
    ColorSizeGrid g = ColorSizeGrid::load(dm(), "A1", 1);
    // Entered out of order; the lines come colour by colour, size by size.
    QVERIFY(g.setQuantity(2, 2, Money(1)));  // 蓝 M
    QVERIFY(g.setQuantity(0, 3, Money(4)));  // 红 XL
    QVERIFY(g.setQuantity(1, 0, Money(2)));  // 黑 S
    QVERIFY(g.setQuantity(0, 0, Money(3)));  // 红 S
    QVERIFY(g.setQuantity(0, 1, Money(5)));
    QVERIFY(g.setQuantity(0, 1, Money()));   // 红 L emptied again
    // 红 L was set to 5 and then emptied, so it is left out. The other four cells come in grid
    // order whatever the order of entry.
    const QList<PickedGoods> picked = g.picked();
    QStringList keys;
    for (const PickedGoods &p : picked)
        keys << p.spColor + p.spSize + "×" + p.spQty.toString();
    QCOMPARE(keys, QStringList({ "红S×3", "红XL×4", "黑S×2", "蓝M×1" }));

    Bill bill(static_cast<BillKind>(kind));
    bill.defaultDiscount = Money::fromString("0.9");
    bill.lines[0].spCode = "Z9";
    bill.lines[0].spName = "别的";
    bill.lines[0].spQty = Money(1);
    bill.lines[0].qtyBlank = false;
    bill.lines[0].spPrice = Money(1);
    bill.lines[0].priceBlank = false;
    bill.lines[0].jk = Money(1);
    bill.lines[0].jkBlank = false;
    QVERIFY(bill.fillPicked(picked, 0));
    QCOMPARE(bill.lines[1].spColor + bill.lines[1].spSize, QStringLiteral("红S"));
    QCOMPARE(bill.lines[4].spColor + bill.lines[4].spSize, QStringLiteral("蓝M"));
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(bill.lines[i].spCode, QStringLiteral("A1"));
        QCOMPARE(bill.lines[i].spName, QStringLiteral("衬衫"));
        QCOMPARE(bill.lines[i].spDw, QStringLiteral("件"));
        QCOMPARE(bill.lines[i].spPrice, Money::fromString(price));
        // jk of each new line takes the bill's defaultDiscount of 0.9.
        QCOMPARE(bill.lines[i].jk, Money::fromString("0.9"));
    }
    QCOMPARE(bill.header.billQty, Money(11));
    // The same cells again are refused as a whole: every line is there already.
    QVERIFY(!bill.fillPicked(picked, 0));
}

void TstColorSizeGrid::unknownStyle()
{
    // A code that is not in ZlSpInfo throws, while a style with no variants loads as an empty
    // grid.
    QVERIFY_THROWS_EXCEPTION(LtError, ColorSizeGrid::load(dm(), "NOPE", 1));
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('B2', '无颜色')");
    QVERIFY(ColorSizeGrid::load(dm(), "B2", 1).isEmpty());
}

QTEST_GUILESS_MAIN(TstColorSizeGrid)
#include "tst_colorsizegrid.moc"
