/*
 * Tests DemoShop, which fills an account with generated styles, variants, partners, warehouses and
 * audited bills. tiny() keeps a fill short with a small scale and a fixed range of days.
 * tinyShopKeepsTheRules fills one account and checks the summary, the barcodes, the bill
 * numbering, the audit state, and that StockInfo equals the signed sums of the lines.
 * bulkWriterEqualsSaveAndAudit fills two accounts, one with each writer, and compares the key
 * tables as text rows made by dump.
 */
#include "billstore.h"
#include "demoshop.h"
#include "documentkinds.h"
#include "testdb.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

#include <tuple>

namespace {

// The four bill kinds whose tables the checks below walk.
const QList<BillKind> Kinds { BillKind::CKJH, BillKind::CKTH, BillKind::SXCH, BillKind::SXTH };

DemoShop::Options tiny(DemoShop::Options::Writer writer = DemoShop::Options::Writer::Bulk)
{
    DemoShop::Options o;
    o.scale = 0.002; // 4 styles × 48 variants, 12 partners, 200 bills
    // A fixed range of days makes two fills with these options number their bills alike.
    o.firstDay = QDate(2026, 1, 5);
    o.lastDay = QDate(2026, 2, 20);
    o.writer = writer;
    return o;
}

// Every row of a table, each value as text, in key order.
QStringList dump(Tdm &dm, const QString &table, const QString &order)
{
    QStringList rows;
    // Table and order come from the tests' own constants and are formatted straight into the SQL.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            // Names are lowercased so that a row's text does not depend on the case the driver
            // reports.
            const QString name = q.record().fieldName(i).toLower();
            // Row versions are random by design: a bill's own, never another's.
            if (name == QLatin1String("rowver"))
                cells << name + (q.value(i).isNull() ? QStringLiteral("=null") : QStringLiteral("=set"));
            else
                cells << name + QLatin1Char('=') + q.value(i).toString();
        }
        // Cells are joined with '|', so each row compares as one string.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestDemoShop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }

    void ean13_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("known") << "4006381333931" << true;
        // Each code is 13 digits and the last one is the check digit. A 12-digit code, a letter,
        // or a non-ASCII digit must all fail.
        QTest::newRow("check digit 0") << "6901234567892" << true;
        QTest::newRow("wrong check digit") << "4006381333932" << false;
        QTest::newRow("twelve digits") << "400638133393" << false;
        QTest::newRow("letter") << "40063813339A1" << false;
        QTest::newRow("full-width digit") << QStringLiteral("400638133393１") << false;
    }
    void ean13()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(DemoShop::isValidEan13(code), valid);
        // For a valid code, ean13 computes the check digit for its first 12 digits and must
        // rebuild the same code.
        if (valid)
            QCOMPARE(DemoShop::ean13(code.left(12)), code);
    }

    void tinyShopKeepsTheRules()
    {
        TestAccountSet set;
        QVERIFY(set.ok());
        Tdm &dm = set.dm();
        QList<int> seen;
        DemoShop::Options o = tiny();
        // Progress values are collected to show that they never fall and end at 100.
        o.progress = [&](int p) { seen << p; };
        const DemoShop::Summary sum = DemoShop::fill(dm, o);
        QCOMPARE(sum.styles, 4);
        QCOMPARE(sum.variants, 4 * 48);
        QCOMPARE(sum.bills, 200);
        // Three warehouses, whatever the scale.
        QCOMPARE(sum.warehouses, 3);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));

        // Barcodes: valid EAN-13, one variant each.
        QSqlQuery q = dm.exec(QStringLiteral("SELECT SpSn FROM ZlSpInfo_2"));
        QSet<QString> barcodes;
        int variants = 0;
        while (q.next()) {
            const QString code = q.value(0).toString();
            QVERIFY2(DemoShop::isValidEan13(code), qPrintable(code));
            barcodes << code;
            ++variants;
        }
        QCOMPARE(variants, sum.variants);
        // A set as large as the count of variants shows that no barcode repeats.
        QCOMPARE(int(barcodes.size()), variants);

        // Every bill audited, numbered per day 1, 2, 3 … without gaps, under its own date.
        qint64 bills = 0, lines = 0;
        // Groups hold the kind's prefix, an eight-digit yyyyMMdd date and a five-digit serial. The
        // date must match the bill's dDate.
        static const QRegularExpression form(QStringLiteral("^(.+)(\\d{8})-(\\d{5})$"));
        for (BillKind kind : Kinds) {
            const DocumentKind &k = documentKind(kind);
            // No header may match BillStore's unaudited condition, so every generated bill is
            // audited.
            QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(k.header, BillStore::unauditedCondition(dm)))
                         .toInt(),
                0);
            QMap<QString, QList<int>> serials;
            QSqlQuery h = dm.exec(QStringLiteral("SELECT BillCode, dDate FROM %1 ORDER BY BillCode").arg(k.header));
            while (h.next()) {
                const QRegularExpressionMatch m = form.match(h.value(0).toString());
                QVERIFY2(m.hasMatch(), qPrintable(h.value(0).toString()));
                QCOMPARE(m.captured(1), k.prefix);
                QCOMPARE(m.captured(2), Sql::toDateTime(h.value(1)).date().toString(QStringLiteral("yyyyMMdd")));
                // Headers are read in BillCode order, so each date's serials arrive ascending.
                // Comparing the i-th to i + 1 then proves they run 1, 2, 3 without gaps or
                // repeats.
                serials[m.captured(2)] << m.captured(3).toInt();
                ++bills;
            }
            for (auto it = serials.cbegin(); it != serials.cend(); ++it)
                for (int i = 0; i < it.value().size(); ++i)
                    QCOMPARE(it.value().at(i), i + 1);
            lines += dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.lines)).toLongLong();
        }
        QCOMPARE(bills, sum.bills);
        QCOMPARE(lines, sum.lines);
        // Sales must make up more than half of the 200 bills.
        QVERIFY(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toInt() > 100);

        // The posting invariant: each stock row is the signed sum of the audited lines,
        // and the shop never sold what it did not have.
        using Key = std::tuple<int, QString, QString, QString>;
        // Expected stock per warehouse, code, colour and size, built from the lines.
        struct Sum
        {
            Money count, cosQty, money;
        };
        QMap<Key, Sum> expected;
        for (BillKind kind : Kinds) {
            const DocumentKind &k = documentKind(kind);
            QSqlQuery l = dm.exec(QStringLiteral("SELECT h.CKid, l.SpCode, l.SpColor, l.SpSize, l.SpQty, l.SpMoney FROM %1 l "
                                                 "JOIN %2 h ON h.BillCode = l.BillCode")
                                      .arg(k.lines, k.header));
            while (l.next()) {
                Sum &s = expected[Key { l.value(0).toInt(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString() }];
                // Each quantity is multiplied by its kind's stockSign. The cost columns take the
                // quantity and the line money only for kinds that change cost, so those columns
                // are left alone for the others.
                const Money qty = Money::fromVariant(l.value(4)) * Money(k.stockSign);
                s.count += qty;
                if (k.changesCost) {
                    s.cosQty += qty;
                    s.money += Money::fromVariant(l.value(5)) * Money(k.stockSign);
                }
            }
        }
        QMap<Key, Sum> stock;
        QSqlQuery s = dm.exec(QStringLiteral("SELECT StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney FROM StockInfo"));
        while (s.next()) {
            const Money count = Money::fromVariant(s.value(4));
            // Stock never falls below zero in the demo.
            QVERIFY(count >= Money());
            stock[Key { s.value(0).toInt(), s.value(1).toString(), s.value(2).toString(), s.value(3).toString() }]
                = Sum { count, Money::fromVariant(s.value(5)), Money::fromVariant(s.value(6)) };
        }
        // Equal sizes, together with every expected key being present, leave StockInfo no extra
        // rows.
        QCOMPARE(stock.size(), expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY(stock.contains(it.key()));
            const Sum &got = stock.value(it.key());
            QCOMPARE(got.count, it.value().count);
            QCOMPARE(got.cosQty, it.value().cosQty);
            QCOMPARE(got.money, it.value().money);
        }
    }

    // The bulk writer stores exactly what the editor's save and audit store, bill by
    // bill; and the same options give the same shop.
    void bulkWriterEqualsSaveAndAudit()
    {
        // Two separate accounts, so the two fills cannot see each other's rows.
        TestAccountSet bulk, editor;
        QVERIFY(bulk.ok() && editor.ok());
        DemoShop::fill(bulk.dm(), tiny(DemoShop::Options::Writer::Bulk));
        DemoShop::fill(editor.dm(), tiny(DemoShop::Options::Writer::SaveAndAudit));
        // Each table is dumped in a full key order, so the two dumps line up row by row.
        QList<QPair<QString, QString>> tables { { QStringLiteral("StockInfo"), QStringLiteral("StockID, SpCode, SpColor, SpSize") },
            { QStringLiteral("ZlSpInfo_2"), QStringLiteral("SpCode, SH") }, { QStringLiteral("ZlCustom"), QStringLiteral("CusCode") } };
        for (BillKind kind : Kinds) {
            tables << qMakePair(documentKind(kind).header, QStringLiteral("BillCode"))
                   << qMakePair(documentKind(kind).lines, QStringLiteral("BillCode, SH"));
        }
        for (const auto &[table, order] : tables) {
            const QStringList a = dump(bulk.dm(), table, order);
            const QStringList b = dump(editor.dm(), table, order);
            // An empty dump would make the comparison pass with nothing compared.
            QVERIFY2(!a.isEmpty(), qPrintable(table));
            QCOMPARE(a.size(), b.size());
            for (int i = 0; i < a.size(); ++i)
                QCOMPARE(a.at(i), b.at(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoShop)
#include "tst_demoshop.moc"
