// The document statistics at shop scale: 销售出库单统计报表 by customer, by handler
// and by goods, for one month and for three years, on a copy of the demo shop that
// bench_documents makes (DIR/demo.db, or the database ltsale_bench_demo on a
// PostgreSQL server). Each figure stands beside the best hand-written SQL for the
// same result, with the plan the backend chooses.
//
//   bench_countreports [DIR] [--pg HOST:PORT]   (default /tmp/ltsale-bench; the copy is
//                                                a temporary file, or a database dropped at the end)

#include "appsettings.h"
#include "benchsupport.h"
#include "countreports.h"
#include "listmodel.h"
#include "sql.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using Bench::drain;
using Bench::plan;
using Bench::report;
using Bench::timeIt;

// The best SQL we could write by hand for each grouping: the lines of the bills in
// the period joined to their headers and summed, without the page's wrapping and
// order. The header groupings also try summing each bill's lines first, which wins
// when the period holds most of the bills.
struct Bare
{
    const char *what;
    QString rows;
    QString perBill;
};

QList<Bare> bareQueries()
{
    const QString from = QStringLiteral(" FROM SXCH a JOIN SXCH_2 b ON b.BillCode = a.BillCode "
                                        "WHERE a.dDate >= ? AND a.dDate < ? AND a.IsSH = TRUE");
    const QString perBill = QStringLiteral(
        "WITH l AS MATERIALIZED (SELECT BillCode, SUM(SpQty) AS q, SUM(SpMoney) AS m FROM SXCH_2 GROUP BY BillCode) "
        "SELECT %1, SUM(l.q), SUM(l.m) FROM SXCH a JOIN l ON l.BillCode = a.BillCode "
        "WHERE a.dDate >= ? AND a.dDate < ? AND a.IsSH = TRUE GROUP BY %1");
    return {
        {"by customer", QStringLiteral("SELECT a.UnitCode, a.TheUnit, SUM(b.SpQty), SUM(b.SpMoney)") + from
                            + QStringLiteral(" GROUP BY a.UnitCode, a.TheUnit"),
         perBill.arg(QStringLiteral("a.UnitCode, a.TheUnit"))},
        {"by handler", QStringLiteral("SELECT a.SXMan, SUM(b.SpQty), SUM(b.SpMoney)") + from
                           + QStringLiteral(" GROUP BY a.SXMan"),
         perBill.arg(QStringLiteral("a.SXMan"))},
        {"by goods", QStringLiteral("SELECT b.SpCode, b.SpName, b.SpKg, b.SpDw, b.SpSize, b.SpColor, SUM(b.SpQty), "
                                    "SUM(b.SpMoney)")
                         + from + QStringLiteral(" GROUP BY b.SpCode, b.SpName, b.SpKg, b.SpDw, b.SpColor, b.SpSize"),
         {}},
    };
}

QString bareTotals()
{
    return QStringLiteral("SELECT SUM(b.SpQty), SUM(b.SpMoney) FROM SXCH a JOIN SXCH_2 b ON b.BillCode = a.BillCode "
                          "WHERE a.dDate >= ? AND a.dDate < ? AND a.IsSH = TRUE");
}

int run(Tdm &dm, const Bench::Options &options)
{
    const QSqlDatabase db = dm.db();
    std::printf("%s demo shop: %lld sales issues, %lld lines; median of the runs\n", options.backend(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toLongLong(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toLongLong());
    const CountReports::Kind &kind = *CountReports::byMenuItem(QStringLiteral("mmSXCHCount"));
    struct Period
    {
        const char *name;
        QDate from, to;
        int runs;
    };
    const QList<Period> periods = {{"one month", QDate(2026, 11, 1), QDate(2026, 11, 30), 7},
                                   {"three years", QDate(2023, 12, 1), QDate(2026, 11, 30), 3}};
    const QList<Bare> bare = bareQueries();
    drain(db, QStringLiteral("SELECT COUNT(*), SUM(SpQty) FROM SXCH_2"), {}); // warm the cache the same for both
    for (const Period &p : periods) {
        const QVariantList values = Dialect::dayRangeValues(p.from, p.to);
        for (int g = 0; g < kind.groupings.size(); ++g) {
            const ListQuery q = CountReports::query(dm.dialect(), kind, g, p.from, p.to, BillState::Audited);
            const QString ours = ListSql::all(q);
            const QString what = QStringLiteral("%1, %2").arg(QString::fromLatin1(bare[g].what), QString::fromLatin1(p.name));
            plan(db, what, ours, q.values());
            const int rows = drain(db, ours, q.values());
            const int bareRows = drain(db, bare[g].rows, values);
            if (rows != bareRows) {
                std::fprintf(stderr, "%s: %d rows, the bare SQL %d\n", qPrintable(what), rows, bareRows);
                return 1;
            }
            std::printf("%d rows\n", rows);
            const double queryOurs = timeIt([&] { drain(db, ours, q.values()); }, {}, p.runs);
            double queryBare = timeIt([&] { drain(db, bare[g].rows, values); }, {}, p.runs);
            if (!bare[g].perBill.isEmpty())
                queryBare = std::min(queryBare, timeIt([&] { drain(db, bare[g].perBill, values); }, {}, p.runs));
            report(qPrintable(what + QStringLiteral(": query")), queryOurs, queryBare, 1.5);

            // What the page shows: the grid's first screen and its footer sums.
            ListModel model;
            model.setColumns(CountReports::columns(kind, g));
            const double pageOurs = timeIt([&] {
                model.open(db, q);
                const int shown = std::min(ListModel::FirstChunk, model.rowCount());
                for (int r = 0; r < shown; ++r)
                    for (int c = 0; c < model.columnCount(); ++c)
                        model.data(model.index(r, c), Qt::EditRole);
            }, {}, p.runs);
            const double pageBare = timeIt([&] {
                drain(db, bare[g].rows, values, ListModel::FirstChunk);
                drain(db, bareTotals(), values);
            }, {}, p.runs);
            report(qPrintable(what + QStringLiteral(": page (screen + sums)")), pageOurs, pageBare, 1.5);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    // Opening an account set may bring its schema up to date, so the runs read a copy.
    QTemporaryDir tmp;
    AppSettings settings;
    settings.appPath = tmp.path() + QLatin1Char('/');
    int status = 0;
    {
        Tdm dm(settings);
        if (!Bench::connectScratch(dm, settings, options, tmp.path()))
            return 1;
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
