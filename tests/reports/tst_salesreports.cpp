/*
 * Checks the sales report queries and two report pages against one fixed set of bills: a purchase,
 * March 2025 sales (one of them unaudited), a return, and two March 2026 sales. init builds that
 * data in a fresh account set for every test and cleanup drops it, and initTestCase_data makes
 * every test run once per global data row. The rows and totals helpers run a ListQuery built by
 * period, customerRanking or profit and flatten the result to text, so expectations read as
 * "label|qty|money" strings with figures at two decimals. The page tests drive the forms through
 * their buttons, and RecordingDialogs catches any message box.
 */
#include "billfixtures.h"
#include "keptpresenter.h"
#include "pagetesthelpers.h"
#include "periods.h"
#include "posting.h"
#include "reportchartview.h"
#include "reporttemplates.h"
#include "salesreports.h"
#include "testdb.h"
#include "tfrmcountcos.h"
#include "tfrmreport.h"
#include "tfrmsaleperiod.h"
#include "windowtests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace SalesReports;

namespace {

// One bill line as bill() takes it: goods code, colour, size, quantity and unit price, with the
// texts read as UTF-8.
struct Line
{
    const char *code, *color, *size;
    int qty;
    double price;
};

// A stored bill on warehouse 1, audited unless told otherwise.
QString bill(Tdm &dm, BillKind kind, const QDate &day, const QString &unitCode, const QString &theUnit,
             const QString &man, const QList<Line> &lines, bool audit = true)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = day;
    b.header.man = man;
    b.header.unitCode = unitCode;
    b.header.theUnit = theUnit;
    // Every header gets the unit name plus a contact suffix and phone 555; the customer profit
    // report reads these back for a customer that no catalogue holds.
    b.header.unitMan = theUnit + QStringLiteral("联系人");
    b.header.unitPhone = QStringLiteral("555");
    b.header.ckId = 1;
    // Each Line fills the next row from index 0 in the order given. Each blank flag is cleared
    // along with its value, and JK is 1 on every row.
    int row = 0;
    for (const Line &l : lines) {
        BillLine &g = b.lines[row++];
        g.spCode = QString::fromUtf8(l.code);
        g.spName = g.spCode + QStringLiteral("名");
        g.spKg = QStringLiteral("标准");
        g.spDw = QStringLiteral("件");
        g.spColor = QString::fromUtf8(l.color);
        g.spSize = QString::fromUtf8(l.size);
        g.spQty = Money(l.qty);
        g.qtyBlank = false;
        g.spPrice = Money::fromDouble(l.price);
        g.priceBlank = false;
        g.jk = Money(1);
        g.jkBlank = false;
    }
    // recalc runs before saving, so the bill's figures come from the lines just set.
    b.recalc();
    const QString code = BillStore::saveNew(dm, b, QStringLiteral("admin"));
    // Only audited bills reach the audited-state filters and the profit reports. Passing audit =
    // false leaves a bill unaudited, as the 11 March sale is.
    if (audit)
        Posting::audit(dm, kind, code, QStringLiteral("admin"));
    return code;
}

// Rows of a report as "label|field|field…" texts with figures at two decimals, in
// the order given.
QStringList rows(Tdm &dm, const ListQuery &q, const QStringList &fields, const QString &order = {})
{
    // An empty order keeps the query's default ListOrder; otherwise the rows are ordered by that
    // one field. Filter values go in as bound values from q.values().
    QSqlQuery r = dm.exec(ListSql::rows(q, fields, order.isEmpty() ? ListOrder{} : ListOrder{order, false}), q.values());
    QStringList out;
    while (r.next()) {
        QStringList parts;
        for (int c = 0; c < fields.size(); ++c) {
            // These fields are money figures and Money renders them at two decimals, so 150 reads
            // 150.00.
            static const QStringList figures{"SpQty", "SpMoney", "AvgCost", "Cost", "Profit"};
            const QVariant v = r.value(c);
            // Dates go through Sql::toDateTime and print as yyyy-MM-dd; any other field is
            // compared as trimmed text.
            if (fields[c] == "dDate")
                parts << Sql::toDateTime(v).date().toString("yyyy-MM-dd");
            else if (figures.contains(fields[c]))
                parts << Money::fromVariant(v).toFixed(2);
            else
                parts << v.toString().trimmed();
        }
        out << parts.join('|');
    }
    return out;
}

// Sums of a report's figures over all rows, as "qty/money[/cost]".
QString totals(Tdm &dm, const ListQuery &q, const QStringList &fields)
{
    // footerSums gives one total per field over all rows of the query. The joined text keeps the
    // caller's field order, so SpQty, SpMoney and Cost read like "3.00/120.00/44.00".
    const QMap<QString, Money> s = ListSql::footerSums(dm.db(), q, fields);
    QStringList out;
    for (const QString &f : fields)
        out << s.value(f).toFixed(2);
    return out.join('/');
}

// The month the 2025 sales fall in; most tests report over it.
const QDate March1(2025, 3, 1), March31(2025, 3, 31);

// Sets only the date range. Every other criterion keeps its default, so a test can add one
// condition at a time.
Filter between(const QDate &from, const QDate &to)
{
    Filter f;
    f.from = from;
    f.to = to;
    return f;
}

} // namespace

class TstSalesReports : public QObject
{
    Q_OBJECT
private slots:
    // Each test function runs once per global data row that addBackendRows adds.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Dropping the account set after each test discards its bills, so init starts every test from
    // the same data.
    void cleanup() { m_set.reset(); }

    void periodLists_data();
    void periodLists();
    void dayReportIssuesAndReturns();
    void periodReportFilters_data();
    void periodReportFilters();
    void monthsAndYearsKeepTheirYear();
    void customerRanking_data();
    void customerRanking();
    void goodsProfitPairsEachSaleWithItsCostOnce();
    void customersAndEmployeesNotInTheCatalogues();
    void zeroCostQuantity();
    void costAtSaleAgainstCurrentCost();
    void everyReportAddsUpToTheSameNetSales();
    void dayPageDrawsTheTableAsAChart();
    void profitPagePrints();

private:
    // Created in init and released in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
    QString m_s2; // the sale by a customer and handler no catalogue knows
};

// Purchases at 10, 10 and 16 for three variants of A (cost base of A: 360 / 30 = 12)
// and at 20 for B; in March 2025 sales, one unaudited, and a return; in March 2026
// a sale of Z, which never entered the cost base, and one of A.
void TstSalesReports::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // The rest of init depends on the account set having opened for the current backend.
    LT_REQUIRE_BACKEND(m_set->ok());
    Tdm &dm = m_set->dm();
    BillFixtures::addShopGoods(dm);
    const QString noUnit, noMan;
    // 30 A at 10, 10 and 16 (cost 360) and 10 B at 20, all audited.
    bill(dm, BillKind::CKJH, QDate(2025, 1, 5), "P01", "甲公司", "张三",
         {{"A", "红", "M", 10, 10}, {"A", "红", "L", 10, 10}, {"A", "蓝", "M", 10, 16}, {"B", "白", "S", 10, 20}});
    // On 10 March, 2 red A at 30 and 1 B at 50 give P01 3 units and 110.
    bill(dm, BillKind::SXCH, QDate(2025, 3, 10), "P01", "甲公司", "张三", {{"A", "红", "M", 2, 30}, {"B", "白", "S", 1, 50}});
    // Kept by code so that costAtSaleAgainstCurrentCost can clear this sale's stored cost price.
    m_s2 = bill(dm, BillKind::SXCH, QDate(2025, 3, 10), "K99", "旧客户", "李四", {{"A", "蓝", "M", 1, 40}});
    // The only unaudited bill: 3 B at 50 on 11 March.
    bill(dm, BillKind::SXCH, QDate(2025, 3, 11), "P01", "甲公司", "张三", {{"B", "白", "S", 3, 50}}, false);
    // The return of one red A at 30 brings P01's audited net to 2 units and 80.
    bill(dm, BillKind::SXTH, QDate(2025, 3, 10), "P01", "甲公司", "张三", {{"A", "红", "M", 1, 30}});
    // Z was never purchased, so it has no cost base.
    bill(dm, BillKind::SXCH, QDate(2026, 3, 5), "P02", "乙公司", "张三", {{"Z", "黑", "F", 2, 25}});
    bill(dm, BillKind::SXCH, QDate(2026, 3, 20), "P01", "甲公司", "张三", {{"A", "红", "M", 1, 30}});
}

// Each row gives the item, today's date, an end date the month items may use, and the expected
// first and last days; a leading Y marks a year item. 本月 ignores the end date and follows today,
// while 上月 and 下月 step from the end date: an end of 2026-01-31 gives December 2025.
void TstSalesReports::periodLists_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("last");
    const QDate t(2026, 3, 15);
    QTest::newRow("本月") << "本月" << t << QDate(2025, 1, 31) << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    QTest::newRow("上月 from the end date") << "上月" << t << QDate(2026, 1, 31) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    QTest::newRow("下月 over the year") << "下月" << t << QDate(2025, 12, 31) << QDate(2026, 1, 1) << QDate(2026, 1, 31);
    // 近2月 counts the current month, so from 20 January 2026 it spans 1 December to 31 January.
    QTest::newRow("近2月") << "近2月" << QDate(2026, 1, 20) << QDate() << QDate(2025, 12, 1) << QDate(2026, 1, 31);
    QTest::newRow("近6月") << "近6月" << t << QDate() << QDate(2025, 10, 1) << QDate(2026, 3, 31);
    QTest::newRow("上半年") << "上半年" << t << QDate() << QDate(2026, 1, 1) << QDate(2026, 6, 30);
    QTest::newRow("下半年") << "下半年" << t << QDate() << QDate(2026, 7, 1) << QDate(2026, 12, 31);
    QTest::newRow("year 今年") << "Y今年" << QDate(2015, 6, 10) << QDate() << QDate(2015, 1, 1) << QDate(2015, 12, 31);
    QTest::newRow("year 去年") << "Y去年" << QDate(2015, 6, 10) << QDate() << QDate(2014, 1, 1) << QDate(2014, 12, 31);
    QTest::newRow("year 近3年") << "Y近3年" << QDate(2015, 6, 10) << QDate() << QDate(2013, 1, 1) << QDate(2015, 12, 31);
    // 近10年 taken in 2015 starts in 2006, ten years that include the current one.
    QTest::newRow("year 近10年") << "Y近10年" << QDate(2015, 1, 1) << QDate() << QDate(2006, 1, 1) << QDate(2015, 12, 31);
}

void TstSalesReports::periodLists()
{
    QFETCH(QString, item);
    QFETCH(QDate, today);
    QFETCH(QDate, end);
    QFETCH(QDate, begin);
    QFETCH(QDate, last);
    // The Y prefix only routes the row to the year list and reportYear; the name that is checked
    // and passed is the rest of the item.
    const bool year = item.startsWith('Y');
    const QString name = year ? item.mid(1) : item;
    QVERIFY((year ? Periods::reportYearItems() : Periods::reportMonthItems()).contains(name));
    const Period p = year ? Periods::reportYear(name, today) : Periods::reportMonth(name, today, end);
    QCOMPARE(p, (Period{begin, last}));
    // Every row also pins the year list at 11 items.
    QCOMPARE(Periods::reportYearItems().size(), 11);
}

// A return on the day shows as negative figures with the return type, and issues
// plus returns give the day's net sales.
void TstSalesReports::dayReportIssuesAndReturns()
{
    Tdm &dm = m_set->dm();
    Filter f = between(March1, March31);
    const QStringList fields{"dDate", "SpQty", "SpMoney"};
    // On 10 March, 2 A at 30, 1 B at 50 and the K99 sale of 1 A at 40 give 4 units and 150. No
    // state is set, so the unaudited 11 March sale shows too.
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Day, f), fields, "dDate"),
             (QStringList{"2025-03-10|4.00|150.00", "2025-03-11|3.00|150.00"}));
    // The returns type reports the return bills, whose figures come out negative.
    f.type = SalesType::Returns;
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Day, f), fields), (QStringList{"2025-03-10|-1.00|-30.00"}));
}

void TstSalesReports::periodReportFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("customer") << "unitCode" << "K99" << QStringList{"2025-03-10|1.00|40.00"};
    // 张三 handled every P01 bill: 3 units and 110 on 10 March, plus the unaudited 3 units and 150
    // on 11 March.
    QTest::newRow("handler") << "sxMan" << "张三" << QStringList{"2025-03-10|3.00|110.00", "2025-03-11|3.00|150.00"};
    QTest::newRow("code") << "spCode" << "B" << QStringList{"2025-03-10|1.00|50.00", "2025-03-11|3.00|150.00"};
    // Both A sales on 10 March: 2 × 30 + 1 × 40 = 100.
    QTest::newRow("name") << "spName" << "A名" << QStringList{"2025-03-10|3.00|100.00"};
    QTest::newRow("spKg") << "spKg" << "标准" << QStringList{"2025-03-10|4.00|150.00", "2025-03-11|3.00|150.00"};
    QTest::newRow("colour") << "spColor" << "蓝" << QStringList{"2025-03-10|1.00|40.00"};
    QTest::newRow("size") << "spSize" << "S" << QStringList{"2025-03-10|1.00|50.00", "2025-03-11|3.00|150.00"};
    QTest::newRow("未审核") << "state" << "未审核" << QStringList{"2025-03-11|3.00|150.00"};
    QTest::newRow("已审核") << "state" << "已审核" << QStringList{"2025-03-10|4.00|150.00"};
    // The quoted text has to match as a literal customer code, so no row comes back, not every
    // row.
    QTest::newRow("quote in a value binds") << "unitCode" << "K99' OR '1'='1" << QStringList{};
    // A blank code adds no condition, and the result equals the unfiltered report.
    QTest::newRow("blank adds nothing") << "spCode" << "  " << QStringList{"2025-03-10|4.00|150.00", "2025-03-11|3.00|150.00"};
}

void TstSalesReports::periodReportFilters()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    Tdm &dm = m_set->dm();
    Filter f = between(March1, March31);
    // Only the field this row names is set; the rest of the filter keeps between's defaults.
    if (field == "unitCode") f.unitCode = value;
    if (field == "sxMan") f.sxMan = value;
    if (field == "spCode") f.spCode = value;
    if (field == "spName") f.spName = value;
    if (field == "spKg") f.spKg = value;
    if (field == "spColor") f.spColor = value;
    if (field == "spSize") f.spSize = value;
    if (field == "state") f.state = stateOf(value);
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Day, f), {"dDate", "SpQty", "SpMoney"}, "dDate"), expected);
}

// March 2025 and March 2026 stay two months; the years likewise.
void TstSalesReports::monthsAndYearsKeepTheirYear()
{
    Tdm &dm = m_set->dm();
    const Filter f = between(QDate(2025, 1, 1), QDate(2026, 12, 31));
    // 2025-03 adds up both March days (4 units and 150, plus 3 units and 150). 2026-03 holds Z at
    // 2 × 25 and A at 1 × 30, which gives 3 units and 80.
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Month, f), {"YearMonth", "SpQty", "SpMoney"}, "YearMonth"),
             (QStringList{"2025-03|7.00|300.00", "2026-03|3.00|80.00"}));
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Year, f), {"TheYear", "SpQty", "SpMoney"}, "TheYear"),
             (QStringList{"2025|7.00|300.00", "2026|3.00|80.00"}));
    Filter returns = f;
    returns.type = SalesType::Returns;
    // Over the two years, the return report finds only the 10 March 2025 return.
    QCOMPARE(rows(dm, period(dm.dialect(), Grouping::Month, returns), {"YearMonth", "SpQty", "SpMoney"}),
             (QStringList{"2025-03|-1.00|-30.00"}));
}

void TstSalesReports::customerRanking_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("expected");
    // An empty state and an empty customer add no condition.
    QTest::newRow("all") << QString() << QString()
                         << QStringList{"K99|旧客户|已审核|1.00|40.00", "P01|甲公司|已审核|2.00|80.00", "P01|甲公司|未审核|3.00|150.00"};
    QTest::newRow("未审核") << "未审核" << QString() << QStringList{"P01|甲公司|未审核|3.00|150.00"};
    QTest::newRow("已审核") << "已审核" << QString() << QStringList{"K99|旧客户|已审核|1.00|40.00", "P01|甲公司|已审核|2.00|80.00"};
    QTest::newRow("customer and state") << "已审核" << "P01" << QStringList{"P01|甲公司|已审核|2.00|80.00"};
}

// Net sales per customer and state: the return lowers the audited row of 甲公司.
void TstSalesReports::customerRanking()
{
    QFETCH(QString, state);
    QFETCH(QString, unit);
    QFETCH(QStringList, expected);
    Tdm &dm = m_set->dm();
    Filter f = between(March1, March31);
    // An empty state text leaves both states in, as the all row shows.
    f.state = stateOf(state);
    f.unitCode = unit;
    QStringList got = rows(dm, SalesReports::customerRanking(dm.dialect(), f), {"UnitCode", "TheUnit", "SHState", "SpQty", "SpMoney"});
    // The ranking's own order is not pinned; sorting keeps the comparison independent of it.
    got.sort();
    QCOMPARE(got, expected);
}

// A has three stock rows with 12 as the cost base of the code: each variant sold is
// charged 12 once, not per stock row and not at its own row's 10 or 16. The unaudited
// sale stays out.
void TstSalesReports::goodsProfitPairsEachSaleWithItsCostOnce()
{
    Tdm &dm = m_set->dm();
    // CostMode::Current prices each sold unit at the code's current average cost.
    const ListQuery q = profit(dm.dialect(), ProfitBy::Goods, March1, March31, CostMode::Current);
    QStringList got = rows(dm, q, {"SpCode", "SpColor", "SpSize", "SpQty", "SpMoney", "AvgCost", "Cost", "Profit"});
    got.sort();
    // Red A was sold twice and returned once, so 1 unit, 60 − 30 = 30, cost 12 and profit 18. B
    // shows only its audited unit, at cost 20.
    QCOMPARE(got,
             (QStringList{"A|红|M|1.00|30.00|12.00|12.00|18.00", "A|蓝|M|1.00|40.00|12.00|12.00|28.00",
                          "B|白|S|1.00|50.00|20.00|20.00|30.00"}));
    // The descriptive columns carry the goods' name, spec and unit.
    QCOMPARE(rows(dm, q, {"SpName", "SpKg", "SpDw"}, "SpName").first(), QStringLiteral("A名|标准|件"));
}

// The customer and handler of the second sale are in no catalogue: listed under the
// stored name, contact and phone.
void TstSalesReports::customersAndEmployeesNotInTheCatalogues()
{
    Tdm &dm = m_set->dm();
    // K99's contact and phone are the ones bill() wrote into the header; P01's come from its
    // catalogue entry. P01's cost is one red A at 12 plus one B at 20 = 32.
    QCOMPARE(rows(dm, profit(dm.dialect(), ProfitBy::Customer, March1, March31, CostMode::Current),
                  {"CusCode", "CusName", "CusMan", "CusPhone", "SpQty", "SpMoney", "Cost", "Profit"}, "CusCode"),
             (QStringList{"K99|旧客户|旧客户联系人|555|1.00|40.00|12.00|28.00", "P01|甲公司|王五|123|2.00|80.00|32.00|48.00"}));
    // Two employees of one name would double every sale if joined row by row.
    dm.exec("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpPhone, EmpState, ClassID) VALUES ('E09', '张三', '999', '在职', 0)");
    // 李四 is in no catalogue, so the employee code is blank while the name comes from the bill.
    QCOMPARE(rows(dm, profit(dm.dialect(), ProfitBy::Employee, March1, March31, CostMode::Current),
                  {"EmpCode", "EmpName", "SpQty", "SpMoney", "Cost", "Profit"}, "EmpName"),
             (QStringList{"E01|张三|2.00|80.00|32.00|48.00", "|李四|1.00|40.00|12.00|28.00"}));
}

// Z never entered the cost base: average 0, the whole amount is profit.
void TstSalesReports::zeroCostQuantity()
{
    Tdm &dm = m_set->dm();
    // March 2026 holds only Z and one red A, and A's average is still 12 from the 2025 purchase.
    const ListQuery q = profit(dm.dialect(), ProfitBy::Goods, QDate(2026, 3, 1), QDate(2026, 3, 31), CostMode::Current);
    QCOMPARE(rows(dm, q, {"SpCode", "SpQty", "SpMoney", "AvgCost", "Cost", "Profit"}, "SpCode"),
             (QStringList{"A|1.00|30.00|12.00|12.00|18.00", "Z|2.00|50.00|0.00|0.00|50.00"}));
}

// A purchase at 24 after the March sales moves A's average to 600 / 40 = 15: the
// current cost follows it, the cost at the sale keeps 12. A line audited before the
// cost price was kept falls back to the current average.
void TstSalesReports::costAtSaleAgainstCurrentCost()
{
    Tdm &dm = m_set->dm();
    // 10 more A at 24 after March: (360 + 240) / 40 = 15.
    bill(dm, BillKind::CKJH, QDate(2025, 4, 1), "P01", "甲公司", "张三", {{"A", "红", "M", 10, 24}});
    const QStringList fields{"SpQty", "SpMoney", "Cost"};
    // At current cost, two A units at 15 plus one B at 20 = 50.
    QCOMPARE(totals(dm, profit(dm.dialect(), ProfitBy::Goods, March1, March31, CostMode::Current), fields),
             QStringLiteral("3.00/120.00/50.00"));
    // AtSale uses the cost stored on each sale line: 12 + 12 + 20 = 44, the same for goods,
    // customers and employees.
    for (ProfitBy by : {ProfitBy::Goods, ProfitBy::Customer, ProfitBy::Employee})
        QCOMPARE(totals(dm, profit(dm.dialect(), by, March1, March31, CostMode::AtSale), fields),
                 QStringLiteral("3.00/120.00/44.00"));
    // Clearing the stored cost of the K99 sale (one blue A) makes that line fall back to the
    // current 15: 12 + 15 + 20 = 47.
    dm.exec("UPDATE SXCH_2 SET CostPrice = NULL WHERE BillCode = ?", {m_s2});
    QCOMPARE(totals(dm, profit(dm.dialect(), ProfitBy::Goods, March1, March31, CostMode::AtSale), fields),
             QStringLiteral("3.00/120.00/47.00"));
}

// The audited issues and returns of the period, whichever report adds them up.
void TstSalesReports::everyReportAddsUpToTheSameNetSales()
{
    Tdm &dm = m_set->dm();
    // Audited issues of 4 units and 150, less the return of 1 unit and 30.
    const QString net = QStringLiteral("3.00/120.00");
    for (Grouping g : {Grouping::Day, Grouping::Month, Grouping::Year}) {
        Filter f = between(March1, March31);
        // The unaudited 11 March sale is left out so the period reports match the profit reports,
        // which take only audited bills.
        f.state = BillState::Audited;
        const QMap<QString, Money> issues = ListSql::footerSums(dm.db(), period(dm.dialect(), g, f), {"SpQty", "SpMoney"});
        f.type = SalesType::Returns;
        const QMap<QString, Money> returns = ListSql::footerSums(dm.db(), period(dm.dialect(), g, f), {"SpQty", "SpMoney"});
        // Return sums are negative, so adding them to the issues nets them off.
        QCOMPARE((issues["SpQty"] + returns["SpQty"]).toFixed(2) + "/"
                     + (issues["SpMoney"] + returns["SpMoney"]).toFixed(2),
                 net);
    }
    for (ProfitBy by : {ProfitBy::Goods, ProfitBy::Customer, ProfitBy::Employee}) {
        // Cost is 44 at the current average, and profit is 120 − 44 = 76.
        QCOMPARE(totals(dm, profit(dm.dialect(), by, March1, March31, CostMode::Current), {"SpQty", "SpMoney", "Cost", "Profit"}),
                 net + QStringLiteral("/44.00/76.00"));
    }
}

// The page runs with the dates set, and its chart holds the table's amounts per day;
// the return type turns both negative.
void TstSalesReports::dayPageDrawsTheTableAsAChart()
{
    // RecordingDialogs records message boxes instead of showing them, so the test can assert that
    // counting raised none.
    RecordingDialogs dialogs;
    Open<TfrmDaySale> page(m_set->dm());
    QCOMPARE(page->objectName(), QStringLiteral("frmDaySale"));
    QCOMPARE(page->windowTitle(), QStringLiteral("每日销售报表"));
    page.show();
    page->dDate1->setDate(March1);
    page->dDate2->setDate(March31);
    // No state filter is set, so the unaudited 11 March sale shows and both days hold 150.
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.lastText()));
    LtGrid *grid = gridOf(page.get());
    QCOMPARE(grid->rowCount(), 2);
    ChartData chart = page->chartView->data();
    QCOMPARE(chart.kind, ChartData::Kind::Bar);
    QCOMPARE(chart.labels, (QStringList{"2025-03-10", "2025-03-11"}));
    QList<double> amounts;
    for (int r = 0; r < grid->rowCount(); ++r)
        amounts << Money::fromVariant(grid->value(r, "SpMoney")).toDouble();
    QCOMPARE(chart.values, amounts);
    QCOMPARE(chart.values, (QList<double>{150, 150}));
    screenshot(page.get(), "daysale");

    // The returns type and the second chart choice give a line chart of the single -30 return.
    page->rbReturns->setChecked(true);
    page->cbxChart->setCurrentIndex(1);
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    chart = page->chartView->data();
    QCOMPARE(chart.kind, ChartData::Kind::Line);
    QCOMPARE(chart.values, (QList<double>{-30}));

    // A period with nothing: printing says so.
    page->dDate1->setDate(QDate(2020, 1, 1));
    page->dDate2->setDate(QDate(2020, 1, 31));
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    // An empty result leaves the chart empty, and printing then reports that there is no data.
    QVERIFY(page->chartView->data().isEmpty());
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    QCOMPARE(dialogs.lastText(), QStringLiteral("没有数据可打印。"));
}

// The printed goods profit names every column by its report name, with the totals.
void TstSalesReports::profitPagePrints()
{
    RecordingDialogs dialogs;
    Open<TfrmCountSpCos> page(m_set->dm());
    page.show();
    page->dDate1->setDate(March1);
    page->dDate2->setDate(March31);
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.lastText()));
    // Three goods rows, as in goodsProfitPairsEachSaleWithItsCostOnce.
    QCOMPARE(gridOf(page.get())->rowCount(), 3);
    QCOMPARE(page->chartView->data().values.size(), 3);
    screenshot(page.get(), "spcos");
    // Templates are installed before printing so that the goods profit report has one.
    ReportTemplates::installMissing(m_set->settings());
    // KeptPresenter keeps the output's text and row count for the checks below.
    KeptPresenter presenter;
    // The report dialog is confirmed as soon as it opens modally, so PrintRecord runs through to
    // output with no user.
    whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
    page->PrintRecord();
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.lastText()));
    QCOMPARE(presenter.rows, 3);
    QVERIFY2(presenter.text.contains("2025-03-01 至 2025-03-31"), qPrintable(presenter.text.left(300)));
    QVERIFY(presenter.text.contains("商品利润"));
    // 76.00 is the total profit: 120 in sales less 44 in cost.
    QVERIFY(presenter.text.contains("76.00"));
}

QTEST_MAIN(TstSalesReports)
#include "tst_salesreports.moc"
