/*
 * Tests the Bill model in memory, with no window. Each test builds a Bill with the helpers goods
 * and headed, fills lines through fillPicked or fillScanned, and checks prices, totals, row
 * placement and the first problem validate reports. hostileValues also passes the Bill to
 * BillStore::checkTexts and BillStore::checkStorable, which take only the Bill. Apart from the
 * helpers, the tests share no state.
 */
#include "billfixtures.h"
#include "testdb.h"

#include <QTest>
#include <QThread>

using namespace BillFixtures;

namespace {

// A picked item of style A01 with purchase price 60 and sale price 100. pickedLinesPriceByKind
// shows which of the two each bill kind uses as the line price.
PickedGoods goods(const char *color, const char *size, int qty = 1)
{
    PickedGoods g;
    g.spCode = QStringLiteral("A01");
    g.spName = QStringLiteral("衬衫");
    g.spDw = QStringLiteral("件");
    g.spPrice = Money(60);
    g.spOutPrice = Money(100);
    g.spColor = QString::fromUtf8(color);
    g.spSize = QString::fromUtf8(size);
    g.spQty = Money(qty);
    return g;
}

// Sets code, employee, partner and warehouse, so that validate only complains about what a test
// then removes.
Bill headed(BillKind kind)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("SX.20260301-00001");
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("K00001");
    b.header.ckId = 1;
    return b;
}

} // namespace

// The bill model without windows or database.
class TstBill : public QObject
{
    Q_OBJECT
private slots:
    void discountedPriceAndAmount();
    void pickedLinesPriceByKind_data();
    void pickedLinesPriceByKind();
    void duplicatePickRefused();
    void pickNeverOverwritesAndGrows();
    void secondScanAddsOne();
    void scanIntoFullGridGrows();
    void validation_data();
    void validation();
    void warehouseDocumentChecks_data();
    void warehouseDocumentChecks();
    void hostileValues_data();
    void hostileValues();
};

// A customer's discount 0.9 and a sale price of 100: 90 each, 270 for three;
// computed cells stay at four decimals.
void TstBill::discountedPriceAndAmount()
{
    // The line price is 100 × 0.9 = 90, and three of them make 270.
    Bill b = headed(BillKind::SXCH);
    b.defaultDiscount = Money::fromString("0.9");
    QVERIFY(b.fillPicked({goods("红", "M", 3)}, 0));
    QCOMPARE(b.lines[0].jkPrice, Money(90));
    QCOMPARE(b.lines[0].spMoney, Money(270));
    // The price becomes 99.999 × 0.333 = 33.299667, rounded to 33.2997. The amount is taken from
    // the rounded price: 33.2997 × 3 = 99.8991, not 99.899001.
    b.lines[0].spPrice = Money::fromString("99.999");
    b.lines[0].jk = Money::fromString("0.333");
    b.recalc();
    QCOMPARE(b.lines[0].jkPrice, Money::fromString("33.2997"));
    QCOMPARE(b.lines[0].spMoney, Money::fromString("99.8991"));
    // With a single line, the header money and quantity equal that line's amount and quantity.
    QCOMPARE(b.header.billMoney, Money::fromString("99.8991"));
    QCOMPARE(b.header.billQty, Money(3));
}

void TstBill::pickedLinesPriceByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("discount");
    // Purchase kinds, other receipt and transfer price at 60, while sales and other issue price at
    // 100. Only the four partnered kinds fill the discount.
    QTest::newRow("purchase receipt") << int(BillKind::CKJH) << "60" << true;
    QTest::newRow("purchase return") << int(BillKind::CKTH) << "60" << true;
    QTest::newRow("sales issue") << int(BillKind::SXCH) << "100" << true;
    QTest::newRow("sales return") << int(BillKind::SXTH) << "100" << true;
    QTest::newRow("other receipt") << int(BillKind::SPRK) << "60" << false;
    QTest::newRow("other issue") << int(BillKind::SPCK) << "100" << false;
    QTest::newRow("transfer") << int(BillKind::CKDB) << "60" << false;
}

void TstBill::pickedLinesPriceByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, price);
    QFETCH(bool, discount);
    Bill b(static_cast<BillKind>(kind));
    QVERIFY(b.fillPicked({goods("红", "M", 2)}, 0));
    QCOMPARE(b.lines[0].spPrice, Money::fromString(price));
    // jkBlank false means the discount cell was filled.
    QCOMPARE(!b.lines[0].jkBlank, discount);
    QCOMPARE(b.lines[0].spMoney, Money::fromString(price) * Money(2));
    // A scanned line is priced the same way, with quantity 1.
    const int row = b.fillScanned(goods("蓝", "L"));
    QCOMPARE(b.lines[row].spPrice, Money::fromString(price));
    QCOMPARE(b.lines[row].spQty, Money(1));
}

void TstBill::duplicatePickRefused()
{
    Bill b = headed(BillKind::SXCH);
    QVERIFY(b.fillPicked({goods("红", "M"), goods("红", "L")}, 0));
    const QList<BillLine> before = b.storedLines();
    // The second pick contains 红 L, which is already on row 1. The whole pick is refused, so even
    // the new 黑 S is not written and row 2 stays empty.
    QVERIFY(!b.fillPicked({goods("黑", "S"), goods("红", "L")}, 2));
    QCOMPARE(b.storedLines().size(), before.size());
    QVERIFY(!b.lines[2].hasGoods());
}

void TstBill::pickNeverOverwritesAndGrows()
{
    Bill b = headed(BillKind::SXCH);
    // Starts from three empty rows.
    b.clearLines(3);
    QVERIFY(b.fillPicked({goods("红", "M")}, 1));
    QList<int> rows;
    // Starting on the filled row 1: the picks go around it and past the last row.
    QVERIFY(b.fillPicked({goods("蓝", "M"), goods("蓝", "L"), goods("黑", "S")}, 1, &rows));
    QCOMPARE(rows, (QList<int>{2, 3, 4}));
    QCOMPARE(b.lines[1].spColor, QStringLiteral("红"));
    QCOMPARE(b.lines.size(), 5);
    QCOMPARE(b.lines[4].sh, 5);
}

void TstBill::secondScanAddsOne()
{
    Bill b = headed(BillKind::SXCH);
    const int first = b.fillScanned(goods("红", "M"));
    // A second scan of the same variant returns the same row and adds 1 to its quantity: 2 × 100 =
    // 200, still one stored line.
    QCOMPARE(b.fillScanned(goods("红", "M")), first);
    QCOMPARE(b.lines[first].spQty, Money(2));
    QCOMPARE(b.lines[first].spMoney, Money(200));
    QCOMPARE(b.storedLines().size(), 1);
}

void TstBill::scanIntoFullGridGrows()
{
    Bill b = headed(BillKind::SXCH);
    // Two rows, both filled by the first two scans, so the third scan appends row 2 instead of
    // overwriting row 0.
    b.clearLines(2);
    b.fillScanned(goods("红", "M"));
    b.fillScanned(goods("红", "L"));
    const int row = b.fillScanned(goods("红", "S"));
    QCOMPARE(row, 2);
    QCOMPARE(b.lines[0].spSize, QStringLiteral("M"));
    QCOMPARE(b.storedLines().size(), 3);
}

void TstBill::validation_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // An empty message means validate reports nothing.
    QTest::newRow("complete") << "" << "";
    QTest::newRow("no number") << "code" << "单据编号不能为空。";
    QTest::newRow("no employee") << "man" << "请选择经手人。";
    QTest::newRow("no customer") << "partner" << "请选择销售出库客户。";
    QTest::newRow("no warehouse") << "warehouse" << "请选择出库仓库。";
    QTest::newRow("no lines") << "lines" << "表格中的商品资料填写不完整。如：颜色、尺码、折扣、数量，单价等";
    QTest::newRow("line without size") << "size" << "表格中的商品资料填写不完整。如：颜色、尺码、折扣、数量，单价等";
    QTest::newRow("line without discount") << "discount" << "表格中的商品资料填写不完整。如：颜色、尺码、折扣、数量，单价等";
}

void TstBill::validation()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Bill b = headed(BillKind::SXCH);
    b.fillPicked({goods("红", "M", 2)}, 0);
    // A code made of only a space is refused the same way as an empty one.
    if (change == "code") b.header.billCode = " ";
    if (change == "man") b.header.man.clear();
    if (change == "partner") b.header.unitCode.clear();
    // -1 stands for no warehouse chosen.
    if (change == "warehouse") b.header.ckId = -1;
    if (change == "lines") b.clearLines();
    if (change == "size") b.lines[0].spSize.clear();
    // Both the discount and the amount are marked blank, leaving nothing to derive the line from.
    if (change == "discount") { b.lines[0].jkBlank = true; b.lines[0].moneyBlank = true; }
    const std::optional<BillProblem> p = b.validate();
    // A missing problem compares as an empty string, matching the complete row.
    QCOMPARE(p ? p->message : QString(), message);
}

void TstBill::warehouseDocumentChecks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const int rk = int(BillKind::SPRK), ck = int(BillKind::SPCK), db = int(BillKind::CKDB), pd = int(BillKind::KCPD);
    QTest::newRow("other receipt complete") << rk << "" << "";
    QTest::newRow("other receipt without type") << rk << "type" << "请选择入库类型。";
    QTest::newRow("other receipt without warehouse") << rk << "warehouse" << "请选择入库仓库。";
    QTest::newRow("other issue without type") << ck << "type" << "请选择出库类型。";
    QTest::newRow("other issue without warehouse") << ck << "warehouse" << "请选择出库的仓库。";
    QTest::newRow("other issue line without price") << ck << "price" << "表格中的商品资料填写不完整。如：颜色、尺码、数量等。";
    QTest::newRow("transfer complete") << db << "" << "";
    QTest::newRow("transfer without receiving side") << db << "in" << "请选择调入的仓库。";
    QTest::newRow("transfer without sending side") << db << "out" << "请选择调出的仓库。";
    QTest::newRow("transfer within one warehouse") << db << "same" << "调出与调入仓库相同，不能执行操作，请重新选择。";
    QTest::newRow("stock-take complete") << pd << "" << "";
    QTest::newRow("stock-take without warehouse") << pd << "warehouse" << "请选择盘点的仓库。";
    QTest::newRow("stock-take line not counted") << pd << "uncounted" << "表格中的商品资料填写不完整。如：颜色、尺码、数量等";
    QTest::newRow("stock-take variant twice") << pd << "twice" << "第1行与第3行是同一商品的同一颜色尺码，盘点单中每个商品只能有一行，请合并后再保存。";
}

void TstBill::warehouseDocumentChecks()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    Bill b = headed(BillKind(kind));
    // Type, sending and receiving warehouses are set for every kind, so only the chosen change
    // breaks the bill.
    b.header.inOutType = QStringLiteral("盘盈入库");
    b.header.outCk = 1;
    b.header.inCk = 2;
    QVERIFY(b.fillPicked({goods("红", "M", 2), goods("红", "L", 1)}, 0));
    // A type of only a space counts as missing.
    if (change == "type") b.header.inOutType = QStringLiteral(" ");
    if (change == "warehouse") b.header.ckId = -1;
    if (change == "price") { b.lines[1].priceBlank = true; b.lines[1].moneyBlank = true; }
    if (change == "in") b.header.inCk = -1;
    if (change == "out") b.header.outCk = -1;
    // Receiving warehouse 1 now equals sending warehouse 1.
    if (change == "same") b.header.inCk = 1;
    if (change == "uncounted") b.lines[1].pdQtyBlank = true;
    if (change == "twice") {
        b.lines[2] = b.lines[0];
        b.lines[2].sh = 3;
    }
    const std::optional<BillProblem> p = b.validate();
    QCOMPARE(p ? p->message : QString(), message);
}

// Values no form expects, typed into a sales bill's first line (quantity 2 at 100) or
// its header: refused by the checks before saving, naming the line and the column,
// never stored as 0 or wrapped.
void TstBill::hostileValues_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    // Templates: %1 takes the column name and %2 the limit.
    const QString bad = QStringLiteral("第1行的“%1”不是有效的数字，请重新输入。");
    const QString large = QStringLiteral("第1行的“%1”超出允许的范围（绝对值须小于%2）。");
    QTest::newRow("fine") << "2" << "100" << "" << "";
    QTest::newRow("quantity NaN") << "NaN" << "100" << "" << bad.arg("数量");
    QTest::newRow("quantity inf") << "inf" << "100" << "" << bad.arg("数量");
    // 1e20 and a 20-digit quantity are reported as not valid numbers, not as out of range.
    QTest::newRow("quantity 1e20") << "1e20" << "100" << "" << bad.arg("数量");
    QTest::newRow("quantity of 20 digits") << "99999999999999999999" << "100" << "" << bad.arg("数量");
    QTest::newRow("price 1e20") << "2" << "1e20" << "" << bad.arg("售价");
    // The entries are typed one after another. The valid 3 replaces the rejected NaN, so nothing
    // is reported.
    QTest::newRow("quantity typed again") << "NaN|3" << "100" << "" << "";
    // The limit is strict: a quantity of exactly 1,000,000,000 (10亿) is refused, as is a price of
    // -1,000,000,000.
    QTest::newRow("quantity at the limit") << "1000000000" << "1" << "" << large.arg("数量", "10亿");
    QTest::newRow("price at the limit") << "1" << "-1000000000" << "" << large.arg("售价", "10亿");
    // 5e8 × 5e8 = 2.5e17 gets its own message, separate from the limited-amount one.
    QTest::newRow("product beyond any amount") << "500000000" << "500000000" << ""
                                               << "第1行的金额超出允许的范围，请检查数量和单价。";
    // 9e8 × 20,000 = 1.8e13, which is above the amount limit of 1e13 (10万亿).
    QTest::newRow("amount beyond the limit") << "900000000" << "20000" << "" << large.arg("金额", "10万亿");
    // Each line is 9e8 × 10,000 = 9e12, under the per-line limit. Twelve such lines total 1.08e14,
    // so only the bill total is refused.
    QTest::newRow("total beyond the limit") << "900000000" << "10000" << "twelve lines" << "单据合计超出允许的范围，请分成几张单据录入。";
    // A discount of 1e14 is above the 1e13 limit.
    QTest::newRow("discount beyond the limit") << "2" << "100" << "yh 1e14" << "“优惠金额”超出允许的范围（绝对值须小于10万亿）。";
    QTest::newRow("note of 10,000 characters") << "2" << "100" << "note" << "“摘要说明”最多可输入255个字符，现在有10000个字符，请删减后再保存。";
    QTest::newRow("line note of 300 characters") << "2" << "100" << "line note"
                                                 << "第1行的“备注”最多可输入255个字符，现在有300个字符，请删减后再保存。";
}

void TstBill::hostileValues()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, other);
    QFETCH(QString, message);
    Bill b = headed(BillKind::SXCH);
    b.fillPicked({goods("红", "M", 2)}, 0);
    // Rows 1 to 11 get blue variants sized "1" to "11", giving twelve distinct lines.
    if (other == "twelve lines")
        for (int i = 1; i < 12; ++i)
            b.fillPicked({goods("蓝", QByteArray::number(i).constData(), 1)}, i);
    // Every filled line gets the same typed quantity and price through setNumber, so the row
    // setups apply to all twelve lines.
    for (BillLine &l : b.lines) {
        if (!l.hasGoods())
            continue;
        for (const QString &typed : qty.split('|'))
            l.setNumber(BillLine::Qty, typed);
        l.setNumber(BillLine::Price, price);
    }
    if (other == "yh 1e14")
        b.header.notGetMoney = Money::fromString("100000000000000");
    if (other == "note")
        b.header.note = QString(10000, QChar(0x5907));
    if (other == "line note")
        b.lines[0].spNote = QString(300, QLatin1Char('x'));
    b.recalc();
    std::optional<BillProblem> p = b.validate();
    // Text lengths are checked only when validate finds nothing.
    if (!p)
        p = BillStore::checkTexts(b);
    QCOMPARE(p ? p->message : QString(), message);
    // Line problems point at the first row, index 0.
    if (p && p->field == BillProblem::Lines)
        QCOMPARE(p->line, 0);
    // The store refuses the same before any statement runs.
    if (p)
        QCOMPARE(BillStore::checkStorable(b).has_value(), true);
}

QTEST_GUILESS_MAIN(TstBill)
#include "tst_bill.moc"
