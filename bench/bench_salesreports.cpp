// The sales analysis and profit reports at shop scale, on a copy of the demo shop
// (DIR/demo.db, or the database ltsale_bench_demo on a PostgreSQL server): each report
// for one month and for three years beside the best bare SQL for the same rows.
//
//   bench_salesreports [DIR] [--pg HOST:PORT]
//
// With LTSALE_BENCH_ANALYZE set, PostgreSQL's plans are printed with their timings
// (EXPLAIN ANALYZE) for both periods.

#include "appsettings.h"
#include "benchsupport.h"
#include "salesreports.h"
#include "sql.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using Bench::drain;
using Bench::plan;
using Bench::report;
using Bench::timeIt;
using namespace SalesReports;

// The bare SQL: lines of both kinds signed in one pass, grouped once, then joined to
// the cost base of every (warehouse, code) and to the catalogue.
QString bareSigned(const QString &columns)
{
    // The column list fills both halves of the union. Return lines come out with negated quantity
    // and money, so a later SUM nets returns against sales. Only audited bills count (IsSH), and
    // the day range is bound twice, once per half. For example, columns "l.SpCode, h.UnitCode"
    // give rows (StockID, SpCode, UnitCode, q, m).
    return QStringLiteral("SELECT h.CKid AS StockID, %1, l.SpQty AS q, l.SpMoney AS m FROM SXCH h JOIN SXCH_2 l "
                          "ON l.BillCode = h.BillCode WHERE h.IsSH = TRUE AND h.dDate >= ? AND h.dDate < ? UNION ALL "
                          "SELECT h.CKid, %1, -l.SpQty, -l.SpMoney FROM SXTH h JOIN SXTH_2 l ON l.BillCode = h.BillCode "
                          "WHERE h.IsSH = TRUE AND h.dDate >= ? AND h.dDate < ?")
        .arg(columns);
}

// A CTE fragment, without WITH, placed as %2 after the s CTE. It gives the average cost per
// (warehouse, code) as SUM(SpMoney) / SUM(SpCosQty): money 300 over quantity 4 gives 75. A zero or
// missing quantity sum gives 0 instead of dividing, and the * 1.0 keeps integer sums from dividing
// as integers.
const QString BareCost = QStringLiteral(
    "cost AS MATERIALIZED (SELECT StockID, SpCode, CASE WHEN COALESCE(SUM(SpCosQty), 0) = 0 THEN 0 "
    "ELSE SUM(SpMoney) * 1.0 / SUM(SpCosQty) END AS a FROM StockInfo GROUP BY StockID, SpCode)");

// One report paired with the bare query it is timed against, both expected to return the same
// number of rows.
struct Case
{
    QString what;
    ListQuery ours;
    QString bare;
    int bareRanges; // how many times the bare SQL binds the day range
};

// Prints the table sizes, builds the bare queries, then for each period times every report against
// its bare query.
int run(Tdm &dm, const Bench::Options &options)
{
    const QSqlDatabase db = dm.db();
    const Dialect &d = dm.dialect();
    std::printf("%s demo shop: %lld sales lines, %lld return lines, %lld stock rows; median of the runs\n",
                options.backend(), dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toLongLong(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXTH_2")).toLongLong(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo")).toLongLong());

    // Month and year expressions come from the dialect, so the bare grouping matches what period()
    // groups by on either backend.
    const QString m = d.monthOf(QStringLiteral("h.dDate"));
    const QString y = d.yearOf(QStringLiteral("h.dDate"));
    // Reads sales bills only, with no audit filter, and binds the range once (bareRanges 1). The
    // %1 expression is both the first column and the grouping key.
    const QString periodBare = QStringLiteral("SELECT %1, SUM(l.SpQty), SUM(l.SpMoney) FROM SXCH h JOIN SXCH_2 l "
                                              "ON l.BillCode = h.BillCode WHERE h.dDate >= ? AND h.dDate < ? GROUP BY %1");
    // Each bill table is summed per unit and audit state first, with returns negated, and the
    // outer query adds the two halves together. The range is bound twice.
    const QString rankingBare = QStringLiteral(
        "SELECT UnitCode, TheUnit, a, SUM(q), SUM(m) FROM (SELECT h.UnitCode, h.TheUnit, h.IsSH AS a, SUM(l.SpQty) AS q, "
        "SUM(l.SpMoney) AS m FROM SXCH h JOIN SXCH_2 l ON l.BillCode = h.BillCode WHERE h.dDate >= ? AND h.dDate < ? "
        "GROUP BY h.UnitCode, h.TheUnit, h.IsSH UNION ALL SELECT h.UnitCode, h.TheUnit, h.IsSH, -SUM(l.SpQty), -SUM(l.SpMoney) "
        "FROM SXTH h JOIN SXTH_2 l ON l.BillCode = h.BillCode WHERE h.dDate >= ? AND h.dDate < ? "
        "GROUP BY h.UnitCode, h.TheUnit, h.IsSH) k GROUP BY UnitCode, TheUnit, a");
    // Signed lines are grouped per warehouse and item before the cost join, so each group meets
    // its own (StockID, SpCode) average. The groups are then summed across warehouses, with cost q
    // × average, or 0 where no stock row matches.
    const QString goodsBare = QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT StockID, SpCode, SpName, SpKg, SpDw, SpColor, SpSize, SUM(q) AS q, SUM(m) AS m "
        "FROM (%1) x GROUP BY StockID, SpCode, SpName, SpKg, SpDw, SpColor, SpSize), %2 "
        "SELECT s.SpCode, s.SpName, s.SpKg, s.SpDw, s.SpColor, s.SpSize, SUM(s.q), SUM(s.m), SUM(s.q * COALESCE(c.a, 0)) "
        "FROM s LEFT JOIN cost c ON c.StockID = s.StockID AND c.SpCode = s.SpCode "
        "GROUP BY s.SpCode, s.SpName, s.SpKg, s.SpDw, s.SpColor, s.SpSize")
                                  .arg(bareSigned(QStringLiteral("l.SpCode, l.SpName, l.SpKg, l.SpDw, l.SpColor, l.SpSize")), BareCost);
    // At the cost of the sale: the lines' own cost price, the current average for lines
    // audited before it was kept.
    const QString goodsAtSaleBare = QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT StockID, SpCode, SpName, SpKg, SpDw, SpColor, SpSize, SUM(q) AS q, SUM(m) AS m, "
        "SUM(CAST(q AS NUMERIC) * COALESCE(p, 0)) AS sc, SUM(CASE WHEN p IS NULL THEN q ELSE 0 END) AS oq "
        "FROM (%1) x GROUP BY StockID, SpCode, SpName, SpKg, SpDw, SpColor, SpSize), %2 "
        "SELECT s.SpCode, s.SpName, s.SpKg, s.SpDw, s.SpColor, s.SpSize, SUM(s.q), SUM(s.m), "
        "SUM(s.sc + s.oq * COALESCE(c.a, 0)) FROM s LEFT JOIN cost c ON c.StockID = s.StockID AND c.SpCode = s.SpCode "
        "GROUP BY s.SpCode, s.SpName, s.SpKg, s.SpDw, s.SpColor, s.SpSize")
                                        .arg(bareSigned(QStringLiteral("l.SpCode, l.SpName, l.SpKg, l.SpDw, l.SpColor, "
                                                                       "l.SpSize, l.CostPrice AS p")),
                                             BareCost);
    // A correlated subquery: the largest stored value of column %1 on any sales or return bill of
    // the unit g.UnitCode. It supplies the name, contact and phone when the unit has no ZlCustom
    // row.
    const QString stored = QStringLiteral("(SELECT MAX(b.%1) FROM (SELECT %1 FROM SXCH WHERE UnitCode = g.UnitCode "
                                          "UNION ALL SELECT %1 FROM SXTH WHERE UnitCode = g.UnitCode) b)");
    // Cost is worked out per (warehouse, code) and then summed per unit; the unit's details come
    // from ZlCustom, falling back to the values stored on its bills.
    const QString customersBare = QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT StockID, SpCode, UnitCode, SUM(q) AS q, SUM(m) AS m "
        "FROM (%1) x GROUP BY StockID, SpCode, UnitCode), %2 "
        "SELECT g.UnitCode, COALESCE(z.CusName, %3), COALESCE(z.CusMan, %4), COALESCE(z.CusPhone, %5), g.q, g.m, g.c "
        "FROM (SELECT s.UnitCode, SUM(s.q) AS q, SUM(s.m) AS m, SUM(s.q * COALESCE(c.a, 0)) AS c FROM s LEFT JOIN cost c "
        "ON c.StockID = s.StockID AND c.SpCode = s.SpCode GROUP BY s.UnitCode) g LEFT JOIN ZlCustom z ON z.CusCode = g.UnitCode")
                                      .arg(bareSigned(QStringLiteral("l.SpCode, h.UnitCode")), BareCost,
                                           stored.arg(QStringLiteral("TheUnit")), stored.arg(QStringLiteral("UnitMan")),
                                           stored.arg(QStringLiteral("UnitPhone")));
    // Sales are grouped by the salesman's name on the bill, and the employee code and phone are
    // found by matching that name in ZlEmployee.
    const QString employeesBare = QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT StockID, SpCode, SXMan, SUM(q) AS q, SUM(m) AS m "
        "FROM (%1) x GROUP BY StockID, SpCode, SXMan), %2 "
        "SELECT e.EmpCode, g.SXMan, e.EmpPhone, g.q, g.m, g.c FROM (SELECT s.SXMan, SUM(s.q) AS q, SUM(s.m) AS m, "
        "SUM(s.q * COALESCE(c.a, 0)) AS c FROM s LEFT JOIN cost c ON c.StockID = s.StockID AND c.SpCode = s.SpCode "
        "GROUP BY s.SXMan) g LEFT JOIN ZlEmployee e ON e.EmpName = g.SXMan")
                                      .arg(bareSigned(QStringLiteral("l.SpCode, h.SXMan")), BareCost);

    struct Range
    {
        const char *name;
        QDate from, to;
    };
    // Both periods end on the same day: one month, then three years. The bare SQL compares dDate
    // with >= ? and < ?, bound with the values Dialect::dayRangeValues gives for the period.
    const Range ranges[] = {{"2026-11", QDate(2026, 11, 1), QDate(2026, 11, 30)},
                            {"2023-12..2026-11", QDate(2023, 12, 1), QDate(2026, 11, 30)}};
    for (const Range &r : ranges) {
        Filter f;
        f.from = r.from;
        f.to = r.to;
        const QList<Case> cases = {
            {QStringLiteral("日销售报表"), period(d, Grouping::Day, f), periodBare.arg(QStringLiteral("h.dDate")), 1},
            {QStringLiteral("月度销售报表"), period(d, Grouping::Month, f), periodBare.arg(m), 1},
            {QStringLiteral("年终销售报表"), period(d, Grouping::Year, f), periodBare.arg(y), 1},
            {QStringLiteral("客户销售排行榜"), customerRanking(d, f), rankingBare, 2},
            {QStringLiteral("商品利润统计报表"), profit(d, ProfitBy::Goods, r.from, r.to, CostMode::Current), goodsBare, 2},
            {QStringLiteral("商品利润 按销售时成本"), profit(d, ProfitBy::Goods, r.from, r.to, CostMode::AtSale), goodsAtSaleBare, 2},
            {QStringLiteral("客户利润统计报表"), profit(d, ProfitBy::Customer, r.from, r.to, CostMode::Current), customersBare, 2},
            {QStringLiteral("员工销售利润统计"), profit(d, ProfitBy::Employee, r.from, r.to, CostMode::Current), employeesBare, 2},
        };
        std::printf("\n==== %s\n", r.name);
        for (const Case &c : cases) {
            const QString sql = c.ours.innerSql();
            const QVariantList values = c.ours.values();
            QVariantList bareValues;
            // One pair of day values for each time the bare SQL binds the range. bareRanges 2
            // gives four values for the four placeholders of bareSigned.
            for (int i = 0; i < c.bareRanges; ++i)
                bareValues += Dialect::dayRangeValues(r.from, r.to);
            // Plans are always printed for the one-month period; for the three-year period only
            // when LTSALE_BENCH_ANALYZE is set.
            if (r.from == ranges[0].from || qEnvironmentVariableIsSet("LTSALE_BENCH_ANALYZE"))
                plan(db, c.what, sql, values);
            // Warm the cache alike for both, and check they give as many rows.
            const int ours = drain(db, sql, values);
            // Drained once before timing, like ours, so neither timing pays for a cold cache.
            const int bare = drain(db, c.bare, bareValues);
            // Each side is drained five times under the timer.
            const double t = timeIt([&] { drain(db, sql, values); }, {}, 5);
            const double b = timeIt([&] { drain(db, c.bare, bareValues); }, {}, 5);
            report(qPrintable(QStringLiteral("%1, %2, %3 rows").arg(c.what, QLatin1String(r.name)).arg(ours)), t, b, 1.5);
            // A mismatch is only printed; it does not change the exit status.
            if (ours != bare)
                std::printf("  ROW COUNTS DIFFER: ours %d, bare %d\n", ours, bare);
        }
    }
    return 0;
}

} // namespace

// Needs no widgets, so a QCoreApplication is enough.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    // A copy: opening the demo shop moves it to the current schema.
    QTemporaryDir tmp;
    AppSettings settings;
    settings.appPath = tmp.path() + QLatin1Char('/');
    int status = 0;
    {
        // Scoped so the connection is closed before dropScratch removes the copy.
        Tdm dm(settings);
        // If the copy cannot be connected, the program exits with 1 without dropping the scratch.
        if (!Bench::connectScratch(dm, settings, options, tmp.path()))
            return 1;
        // An LtError thrown by any query is reported on stderr and turns into exit status 1, so
        // the scratch is still dropped.
        try {
            status = run(dm, options);
        } catch (const LtError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            status = 1;
        }
    }
    Bench::dropScratch(settings, options);
    return status;
}
