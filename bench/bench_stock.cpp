// The stock views at shop scale, on a copy of the demo shop that bench_documents makes
// (DIR/demo.db, or the database ltsale_bench_demo on a PostgreSQL server): each beside
// the bare SQL for the same work, and the ratio.
//
//   bench_stock [DIR] [--pg HOST:PORT]   (default /tmp/ltsale-bench; the copy is a
//                                         temporary file, or a database dropped at the end)

#include "appsettings.h"
#include "benchsupport.h"
#include "inoutdetail.h"
#include "listmodel.h"
#include "sql.h"
#include "stockrecompute.h"
#include "stockview.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using Bench::drain;
using Bench::plan;
using Bench::report;
using Bench::timeIt;

} // namespace

namespace {
int run(Tdm &dm, const Bench::Options &options);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    // The repair runs write, so they work on a copy that nobody else reads.
    QTemporaryDir tmp;
    AppSettings settings;
    settings.appPath = tmp.path() + QLatin1Char('/');
    int status = 0;
    {
        Tdm dm(settings);
        if (!Bench::connectScratch(dm, settings, options, tmp.path()))
            return 1;
        status = run(dm, options);
    }
    Bench::dropScratch(settings, options);
    return status;
}

namespace {

int run(Tdm &dm, const Bench::Options &options)
{
    const QSqlDatabase db = dm.db();
    std::printf("%s demo shop: %lld stock rows, %lld styles; median of the runs\n", options.backend(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM StockInfo")).toLongLong(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo")).toLongLong());

    // 1. 重算库存 vs the per-key aggregate alone.
    const QString totals = StockRecompute::totalsSql(dm);
    plan(db, "the recomputation's aggregate", totals, {});
    drain(db, totals, {}); // warm the cache the same for both
    const double recomputeBare = timeIt([&] { drain(db, totals, {}); }, {}, 3);
    const double recomputeOurs = timeIt([&] { StockRecompute::quantities(dm); }, {}, 3);
    const double costOurs = timeIt([&] { StockRecompute::costs(dm); }, {}, 3);
    std::printf("\n");
    report("重算库存 (whole demo shop)", recomputeOurs, recomputeBare, 1.5);
    report("重算成本 (whole demo shop)", costOurs, recomputeBare, 1.5);

    // 2. The stock view of all styles: first screen vs the bare query's first screen.
    StockView::Filter all;
    const ListQuery styles = StockView::styles(dm, all);
    ListModel model;
    model.setColumns({GridColumn(QStringLiteral("SpCode"), QStringLiteral("款号款式")),
                      GridColumn(QStringLiteral("SpName"), QStringLiteral("商品名称")),
                      GridColumn(QStringLiteral("SpCount"), QStringLiteral("库存总数量"), ColumnKind::Count)});
    model.setOrder({QStringLiteral("SpCode"), false});
    const double viewOurs = timeIt([&] {
        model.open(db, styles);
        const int rows = std::min(ListModel::FirstChunk, model.rowCount());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c), Qt::EditRole);
    }, {}, 5);
    const QString bareView = QStringLiteral("SELECT a.SpCode, a.SpName, SUM(b.SpCount) AS SpCount FROM ZlSpInfo a "
                                            "LEFT JOIN StockInfo b ON a.SpCode = b.SpCode GROUP BY a.SpCode, a.SpName ORDER BY a.SpCode");
    const double viewBare = timeIt([&] { drain(db, bareView, {}, ListModel::FirstChunk); }, {}, 5);
    report("stock view, first screen of all styles", viewOurs, viewBare, 1.5);

    // 3. The in/out detail of one month vs the bare union.
    InOutDetail::Filter month;
    month.from = QDate(2026, 11, 1);
    month.to = QDate(2026, 11, 30);
    month.state = BillState::All;
    const Condition io = InOutDetail::query(dm, month);
    plan(db, "the in/out detail of one month", io.sql, io.values);
    QStringList bareParts;
    for (const char *t : {"CKJH", "CKTH", "SXCH", "SXTH", "SPRK", "SPCK", "SXPOS", "KCPD"})
        bareParts << QStringLiteral("SELECT h.CKid, h.BillCode, h.dDate, h.IsSH, l.SpQty, l.SpCode, l.SpName, l.SpKg, l.SpColor, "
                                    "l.SpSize FROM %1_2 l JOIN %1 h ON h.BillCode = l.BillCode WHERE h.dDate >= ? AND h.dDate < ?")
                         .arg(QLatin1String(t));
    for (const char *w : {"InCK", "OutCK"})
        bareParts << QStringLiteral("SELECT h.%1, h.BillCode, h.dDate, h.IsSH, l.SpQty, l.SpCode, l.SpName, l.SpKg, l.SpColor, "
                                    "l.SpSize FROM CKDB_2 l JOIN CKDB h ON h.BillCode = l.BillCode WHERE h.dDate >= ? AND h.dDate < ?")
                         .arg(QLatin1String(w));
    QVariantList bareValues;
    for (int i = 0; i < bareParts.size(); ++i)
        bareValues += Dialect::dayRangeValues(month.from, month.to);
    const QString bareUnion = bareParts.join(QStringLiteral(" UNION ALL "));
    const int ioRows = drain(db, io.sql, io.values);
    const double ioOurs = timeIt([&] { drain(db, io.sql, io.values); }, {}, 5);
    const double ioBare = timeIt([&] { drain(db, bareUnion, bareValues); }, {}, 5);
    std::printf("\nin/out detail of %s: %d lines\n", qPrintable(month.from.toString(QStringLiteral("yyyy-MM"))), ioRows);
    report("in/out detail, one month", ioOurs, ioBare, 1.5);
    return 0;
}

} // namespace
