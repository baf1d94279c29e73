/*
 * Checks barcode lookup and scanning into a bill against a fresh account set on each backend row.
 * addStyle seeds styles whose variants all have size M, a price of 40 and an outgoing price of 80.
 * lookupBarcode compares the colours of the rows BillLookup::scan returns. scanFillsTheBill drives
 * BillLookup::scanInto, whose result is the index of the bill line it filled, or -1 when the text
 * is left to the chooser.
 */
#include "billlookup.h"
#include "goods.h"
#include "testdb.h"

#include <QTest>

namespace {

// A style with one variant per (colour, barcode).
void addStyle(Tdm &dm, const QString &code, const QList<QPair<QString, QString>> &variants)
{
    Goods::Style s;
    s.code = code;
    s.name = code + QStringLiteral("衬衫");
    s.unit = QStringLiteral("件");
    s.state = QStringLiteral("启用");
    s.price = Money(40);
    s.outPrice = Money(80);
    QList<Goods::VariantRow> rows;
    for (const auto &[color, barcode] : variants) {
        Goods::VariantRow r;
        r.color = color;
        r.size = QStringLiteral("M");
        r.myCode = color + QStringLiteral("M");
        r.barcode = barcode;
        rows << r;
    }
    Goods::insert(dm, s, rows, QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
}

} // namespace

class TestBillEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }

    // An exact barcode wins even when it is part of other barcodes; the substring
    // search answers only texts that are no barcode.
    void lookupBarcode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("colors");
        QTest::newRow("exact, also inside others") << "1234" << QStringList { "红" };
        QTest::newRow("exact, with blanks") << " 12345 " << QStringList { "白" };
        QTest::newRow("no exact: every holder") << "234" << QStringList { "红", "白", "黑" };
        QTest::newRow("no exact: one holder") << "991" << QStringList { "黑" };
        QTest::newRow("nothing") << "777" << QStringList {};
        // A text that trims to nothing yields no rows, although an empty substring would lie
        // inside every barcode.
        QTest::newRow("blank") << "  " << QStringList {};
    }
    void lookupBarcode()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, colors);
        TestAccountSet set;
        QVERIFY(set.ok());
        // 1234 sits inside 12345 and 9912345, and 234 inside all three, so the rows above tell
        // exact matches from substring matches; expected colours follow style order, then variant
        // order.
        addStyle(set.dm(), QStringLiteral("A001"),
            { { QStringLiteral("红"), QStringLiteral("1234") }, { QStringLiteral("白"), QStringLiteral("12345") } });
        addStyle(set.dm(), QStringLiteral("B002"), { { QStringLiteral("黑"), QStringLiteral("9912345") } });
        QStringList got;
        for (const Pickers::GoodsRow &r : BillLookup::scan(set.dm(), text).rows)
            got << r.spColor;
        QCOMPARE(got, colors);
    }

    void scanFillsTheBill()
    {
        TestAccountSet set;
        QVERIFY(set.ok());
        addStyle(set.dm(), QStringLiteral("A001"),
            { { QStringLiteral("红"), QStringLiteral("6900000000017") }, { QStringLiteral("白"), QStringLiteral("6900000000024") } });
        Bill bill(BillKind::SXCH);
        bill.defaultDiscount = Money::fromString(QStringLiteral("0.9"));
        QCOMPARE(BillLookup::scanInto(set.dm(), bill, QStringLiteral("6900000000017")), 0);
        QCOMPARE(BillLookup::scanInto(set.dm(), bill, QStringLiteral("6900000000024")), 1);
        QCOMPARE(BillLookup::scanInto(set.dm(), bill, QStringLiteral("6900000000017")), 0);
        const BillLine &l = bill.lines.at(0);
        QCOMPARE(l.spCode, QStringLiteral("A001"));
        QCOMPARE(l.spColor, QStringLiteral("红"));
        QCOMPARE(l.spQty, Money(2));
        QCOMPARE(l.spPrice, Money(80)); // the outgoing price
        QCOMPARE(l.jk, Money::fromString(QStringLiteral("0.9")));
        // 2 × 80 × 0.9 = 144: the bill's default discount becomes the line's jk and scales the
        // money.
        QCOMPARE(l.spMoney, Money(144));
        // No exact barcode: a text only one barcode holds is that variant; one that two
        // hold goes to the chooser and leaves the bill alone.
        QList<Pickers::GoodsRow> found;
        QCOMPARE(BillLookup::scanInto(set.dm(), bill, QStringLiteral("690000000002"), &found), 1);
        QCOMPARE(found.size(), 1);
        QCOMPARE(bill.lines.at(1).spQty, Money(2));
        QCOMPARE(BillLookup::scanInto(set.dm(), bill, QStringLiteral("69000000000"), &found), -1);
        QCOMPARE(found.size(), 2);
        QCOMPARE(bill.storedLines().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestBillEntry)
#include "tst_billentry.moc"
