// The bill-number form of the print service on both backends: the bill's header with
// its computed money, its lines through the line queries, and the delivered template
// printing them.
#include "common.h"
#include "reportbinding.h"
#include "reportfixtures.h"
#include "reportlayout.h"
#include "reporttemplate.h"
#include "resources.h"
#include "testdb.h"

#include <QTest>

namespace {

enum class Family { Trading, Plain, Counted, Fee, Settled, Pos };

Family familyOf(TBillType kind)
{
    switch (kind) {
    case btCKJH: case btCKTH: case btSXCH: case btSXTH:
        return Family::Trading;
    case btKCPD:
        return Family::Counted;
    case btSRDJ: case btZCDJ:
        return Family::Fee;
    case btSXSK: case btCKFK:
        return Family::Settled;
    case btPos:
        return Family::Pos;
    default:
        return Family::Plain;
    }
}

// The line amounts are 10.5, 20.25 and 30 (in 序号 order); the lines are stored out of order.
void insertBill(Tdm &dm, TBillType kind, const QString &code)
{
    // reportKind supplies both the header table filled here and the lines table filled at the end;
    // every header row gets the given code and the date 2024-03-15 at midnight.
    const ReportKind &k = reportKind(kind);
    const Family f = familyOf(kind);
    QString columns = QStringLiteral("BillCode, dDate");
    QVariantList values = {code, QDateTime(QDate(2024, 3, 15), QTime(0, 0))};
    // Trading headers store BillMoney 60.75, GetedMoney 20 and NotGetMoney 0.75. The test expects
    // YMoney 60 and NoPay 40, which are not among these stored values, so the binding must compute
    // them.
    if (f == Family::Trading) {
        columns += QStringLiteral(", TheUnit, BillMoney, GetedMoney, NotGetMoney, OperMan");
        values << QStringLiteral("杭州四季青") << QStringLiteral("60.75") << QStringLiteral("20") << QStringLiteral("0.75")
               << QStringLiteral("admin");
    } else if (f == Family::Settled || f == Family::Pos) {
        // Settled and Pos headers carry the total in GetedMoney instead of BillMoney.
        columns += QStringLiteral(", TheUnit, GetedMoney");
        values << QStringLiteral("杭州四季青") << QStringLiteral("60.75");
    } else if (kind != btCKDB && f != Family::Counted) {
        columns += QStringLiteral(", BillMoney");
        values << QStringLiteral("60.75");
    }
    // One "?" per value: Trading has 7 values (two base columns plus five), Settled and Pos 4,
    // Plain and Fee 3, and Counted and btCKDB 2.
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(k.headerTable, columns, QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            values);
    // The lines are inserted as SH 3, 1, 2, so the test only passes if the binding orders them.
    // Their sum, 60.75, matches the header total.
    const QList<std::pair<int, const char *>> lines = {{3, "30"}, {1, "10.5"}, {2, "20.25"}};
    for (const auto &[sh, amount] : lines) {
        const QString money = QString::fromLatin1(amount);
        QString sql;
        // Every line starts with the bill code. The %1 in each statement is filled with the lines
        // table at the end of the loop.
        QVariantList v = {code};
        switch (f) {
        case Family::Trading:
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SH, SpCode, SpName, SpColor, SpSize, SpQty, SpPrice, JK, "
                                 "JKPrice, SpMoney) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
            // The quantity is 1, so the price, JKPrice and SpMoney are all the line amount.
            v << sh << QStringLiteral("K%1").arg(sh) << QStringLiteral("衬衫%1").arg(sh) << QStringLiteral("白色")
              << QStringLiteral("M") << 1 << money << 1 << money << money;
            break;
        case Family::Plain:
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                 "VALUES (?,?,?,?,?,?,?)");
            v << sh << QStringLiteral("K%1").arg(sh) << QStringLiteral("衬衫%1").arg(sh) << 1 << money << money;
            break;
        case Family::Counted:
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SH, SpCode, SpName, SpPDQty, SpSysQty, SpQty) "
                                 "VALUES (?,?,?,?,?,?,?)");
            // Counted lines store the amount as SpPDQty against a SpSysQty of 10, and SpQty as
            // their difference. For example, 10.5 gives 0.5. The test reads the amount back under
            // 实际库存.
            v << sh << QStringLiteral("K%1").arg(sh) << QStringLiteral("衬衫%1").arg(sh) << money << 10
              << (Money::fromString(money) - Money(10)).toString();
            break;
        case Family::Fee:
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SH, FeeName, FeeMoney) VALUES (?,?,?,?)");
            v << sh << QStringLiteral("房租%1").arg(sh) << money;
            break;
        case Family::Settled:
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SH, BusBillCode, BillType, BillMoney, GetedMoney, NotGetMoney, "
                                 "ThisGet) VALUES (?,?,?,?,?,?,?,?)");
            // Each settled line points at a business bill of 100 with nothing yet received and 100
            // outstanding. ThisGet carries the line amount.
            v << sh << QStringLiteral("XS.%1").arg(sh) << QStringLiteral("销售出货") << 100 << 0 << 100 << money;
            break;
        case Family::Pos:
            // Pos lines have no SH column, which is why the test skips the 序号 check for btPos.
            sql = QStringLiteral("INSERT INTO %1 (BillCode, SpCode, SpName, SpColor, SpSize, SpQty, SpPrice, JK, JKPrice, "
                                 "SpMoney) VALUES (?,?,?,?,?,?,?,?,?,?)");
            v << QStringLiteral("K%1").arg(sh) << QStringLiteral("衬衫%1").arg(sh) << QStringLiteral("白色")
              << QStringLiteral("M") << 1 << money << 1 << money << money;
            break;
        }
        dm.exec(sql.arg(k.linesTable), v);
    }
}

// The line column that carries the amount, as the line query names it.
QString amountColumn(TBillType kind)
{
    // btPos keeps the raw column name SpMoney. Every other kind is looked up under the name the
    // line query gives the amount.
    switch (kind) {
    case btSRDJ: return QStringLiteral("收入金额");
    case btZCDJ: return QStringLiteral("支出金额");
    case btSXSK: return QStringLiteral("本次收款");
    case btCKFK: return QStringLiteral("本次付款");
    case btKCPD: return QStringLiteral("实际库存");
    case btPos: return QStringLiteral("SpMoney");
    default: return QStringLiteral("金额");
    }
}

} // namespace

class TestReportBinding : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once for every backend row that TestDb adds.
    void initTestCase_data() { TestDb::addBackendRows(); }

    void billNumberForm_data()
    {
        QTest::addColumn<int>("kind");
        // There are 13 kinds, and each row is named after its report kind.
        for (TBillType k : {btCKJH, btCKTH, btSXCH, btSXTH, btSPRK, btSPCK, btKCPD, btSRDJ, btZCDJ, btSXSK, btCKFK,
                            btCKDB, btPos})
            QTest::newRow(reportKind(k).name) << int(k);
    }
    void billNumberForm()
    {
        QFETCH(int, kind);
        const TBillType type = TBillType(kind);
        TestAccountSet set;
        LT_REQUIRE_BACKEND(set.ok());
        // This sets up the company settings whose companyName the printed text must contain.
        Fixtures::company(set.settings());
        // Two bills go into the same tables, so the binding has to filter by code.
        insertBill(set.dm(), type, QStringLiteral("DJ.20240315-00001"));
        insertBill(set.dm(), type, QStringLiteral("DJ.20240315-00002"));

        // The requested code has spaces around it. The header still matches the stored code, so
        // the binding trims the code before looking it up.
        const ReportData data = ReportBinding::bindBill(set.dm().db(), type, QStringLiteral("  DJ.20240315-00002 "));
        // Only the bill asked for, even with others in the table.
        QCOMPARE(data.main.rowCount(), 1);
        QCOMPARE(data.main.value(0, QStringLiteral("BillCode")).toString(), QStringLiteral("DJ.20240315-00002"));
        QCOMPARE(data.detail.rowCount(), 3);
        const QString amount = amountColumn(type);
        QVERIFY2(data.detail.hasColumn(amount), qPrintable(data.detail.columns().join(QLatin1Char(','))));
        // Rows 0 to 2 hold 10.5, 20.25 and 30, the SH order, not the insertion order 3, 1, 2.
        QCOMPARE(Money::fromVariant(data.detail.value(0, amount)), Money::fromString(QStringLiteral("10.5")));
        QCOMPARE(Money::fromVariant(data.detail.value(1, amount)), Money::fromString(QStringLiteral("20.25")));
        QCOMPARE(Money::fromVariant(data.detail.value(2, amount)), Money(30));
        if (type != btPos)
            QCOMPARE(data.detail.value(0, QStringLiteral("序号")).toInt(), 1);
        if (familyOf(type) == Family::Trading) {
            QCOMPARE(Money::fromVariant(data.main.value(0, QStringLiteral("YMoney"))), Money::fromString(QStringLiteral("60")));
            QCOMPARE(Money::fromVariant(data.main.value(0, QStringLiteral("NoPay"))), Money(40));
        } else {
            QVERIFY(!data.main.hasColumn(QStringLiteral("YMoney")));
        }
        // Only btSXCH gets blank rows. That is 8 here, with three lines, and 11 with no lines, so
        // lines and blank rows together come to 11 in both cases.
        QCOMPARE(bool(data.blank), type == btSXCH);
        if (type == btSXCH)
            QCOMPARE(data.blank->rowCount(), 8);

        // The delivered template prints the bill.
        const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(type).templateName));
        // The template file is Reports/<templateName>.xml among the delivered resources.
        ReportEngine engine(ReportTemplate::load(file));
        ReportBinding::apply(engine, data, ReportBinding::variables(set.settings(), data, {}, {}), set.settings());
        const QString text = engine.prepare().plainText();
        QVERIFY2(text.contains(QStringLiteral("DJ.20240315-00002")), qPrintable(text));
        // The other bill in the same tables must not appear in the print.
        QVERIFY(!text.contains(QStringLiteral("DJ.20240315-00001")));
        QVERIFY(text.contains(set.settings().companyName));
        // Money bills write the capitals as cheques do, goods documents figure by figure.
        const bool moneyBill = type == btSRDJ || type == btZCDJ || type == btSXSK || type == btCKFK;
        // Counted and Pos bills get no amount-in-words check. Goods documents must show SmallToBig
        // of 60.75.
        if (type != btKCPD && type != btPos)
            QVERIFY2(text.contains(moneyBill ? QStringLiteral("陆拾元柒角伍分")
                                             : SmallToBig(Money::fromString(QStringLiteral("60.75")))),
                     qPrintable(text));
        // 20.25 is the middle line's amount, so the printed text must include the detail lines and
        // not only the header.
        QVERIFY(text.contains(QStringLiteral("20.25")));
    }

    void unknownBillPrintsNoLines()
    {
        TestAccountSet set;
        LT_REQUIRE_BACKEND(set.ok());
        // The tables are empty, so the code matches nothing.
        const ReportData data = ReportBinding::bindBill(set.dm().db(), btSXCH, QStringLiteral("XS.none"));
        QCOMPARE(data.main.rowCount(), 0);
        QCOMPARE(data.detail.rowCount(), 0);
        // The blank dataset exists even with no bill, and fills all 11 rows.
        QCOMPARE(data.blank->rowCount(), 11);
    }
};

QTEST_MAIN(TestReportBinding)
#include "tst_reportbinding.moc"
