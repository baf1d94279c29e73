// The document detail reports at shop scale: the sales issue and the purchase receipt
// detail for one month and for three years on the demo shop, through the lazy list
// the page uses (first screen with its footer sums, then every row), each beside the
// bare SQL for the same result.
//
//   bench_detailreports [DIR] [--pg HOST:PORT]   (default /tmp/ltsale-bench; only reads)

#include "appsettings.h"
#include "benchsupport.h"
#include "detailreports.h"
#include "listmodel.h"
#include "reportbinding.h"
#include "reportexport.h"
#include "reporttemplate.h"
#include "resources.h"
#include "sql.h"
#include "tdm.h"

#include <QElapsedTimer>
#include <QGuiApplication>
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

// The hand-written statements for one kind and period: the rows, and the footer sums.
struct Bare
{
    // Both statements share one FROM and WHERE, so the footer sums cover exactly the rows the rows
    // statement returns; values holds the two bound ends of the day range.
    QString rows, sums;
    QVariantList values;
};

// Builds the hand-written statements for one detail kind over from..to, using the same period
// values the page's query would bind.
Bare bare(Tdm &dm, const DetailReports::Kind &k, const QDate &from, const QDate &to)
{
    QStringList fields;
    // Fields in the fixed header list, plus the kind's own handler field, are read from the header
    // alias a; every other column comes from the lines alias b. For example, dDate becomes a.dDate
    // and SpQty becomes b.SpQty.
    for (const GridColumn &c : k.columns)
        fields << (QStringList{"BillCode", "dDate", "UnitCode", "TheUnit", "DBillCode", "IsSH", "SHMan"}.contains(c.field)
                           || c.field == k.handler
                       ? QStringLiteral("a.")
                       : QStringLiteral("b."))
                + c.field;
    // The true literal comes from the dialect, so the same text runs on SQLite and on PostgreSQL.
    // Only lines of bills whose IsSH is true are read.
    const QString from_ = QStringLiteral(" FROM %1 a JOIN %2 b ON b.BillCode = a.BillCode WHERE a.dDate >= ? AND a.dDate < ? AND a.IsSH = %3")
                              .arg(k.header, k.lines, dm.dialect().boolLiteral(true));
    Bare b;
    b.rows = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + from_;
    // These are the same three fields the list's own footer sums are planned with in measure.
    b.sums = QStringLiteral("SELECT SUM(b.SpQty), SUM(b.SpPrice), SUM(b.SpMoney)") + from_;
    b.values = Dialect::dayRangeValues(from, to);
    return b;
}

// Times the page's lazy list against the bare statements for one kind and period. It does this
// twice: first for the first screen with its sums, then for every row with its sums.
void measure(Tdm &dm, const DetailReports::Kind &k, const QDate &from, const QDate &to, const char *period)
{
    const QSqlDatabase db = dm.db();
    DetailReports::Filter f;
    f.from = from;
    f.to = to;
    const ListQuery q = DetailReports::listQuery(dm.dialect(), k, f);
    ListModel model;
    model.setColumns(k.columns);
    model.setSumCaptions(k.sums);
    const Bare b = bare(dm, k, from, to);

    // The plans are printed only for the month, so the three-year pass does not repeat them.
    if (std::string(period) == "one month") {
        plan(db, k.caption + QStringLiteral(", the rows"), ListSql::rows(q, model.fields()), q.values());
        plan(db, k.caption + QStringLiteral(", the footer sums"), ListSql::sums(q, {QStringLiteral("SpQty"), QStringLiteral("SpPrice"), QStringLiteral("SpMoney")}), q.values());
    }
    // The bare row count is used both to choose the number of runs and for the closing check
    // against the list.
    const int rows = drain(db, b.rows, b.values);
    std::printf("\n%s, %s (%s .. %s): %d lines\n", qPrintable(k.caption), period, qPrintable(from.toString(Qt::ISODate)),
                qPrintable(to.toString(Qt::ISODate)), rows);

    // Results over 100,000 lines get 3 runs, and smaller ones get 7.
    const int runs = rows > 100000 ? 3 : 7;
    model.open(db, q); // warm both the same way
    drain(db, b.sums, b.values);
    // Each run opens a closed list: freeing the previous run's rows is not reading.
    const auto closeList = [&] { model.close(); };
    // Reads every column of the first FirstChunk rows, or of all rows when there are fewer, as the
    // grid's first screen would.
    const double firstOurs = timeIt([&] {
        model.open(db, q);
        const int n = std::min(ListModel::FirstChunk, model.rowCount());
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c), Qt::DisplayRole);
    }, closeList, runs);
    // drain's last argument stops after the same number of rows the list shows.
    const double firstBare = timeIt([&] {
        drain(db, b.rows, b.values, ListModel::FirstChunk);
        drain(db, b.sums, b.values);
    }, {}, runs);
    report("  first screen with the footer sums", firstOurs, firstBare, 1.5);

    // fetchAll pulls in every remaining row after the first chunk.
    const double allOurs = timeIt([&] {
        model.open(db, q);
        model.fetchAll();
    }, closeList, runs);
    // The bare side keeps its rows in memory as the list does. They are cleared between runs, so
    // freeing them stays outside the timing.
    QList<QVariantList> kept;
    const double allBare = timeIt([&] {
        kept = Bench::keepAll(db, b.rows, b.values);
        drain(db, b.sums, b.values);
    }, [&] { kept.clear(); }, runs);
    report("  every row with the footer sums", allOurs, allBare, 1.5);
    // The list is read in full once more so its row count can be compared. A difference is only
    // printed; it does not fail the run.
    model.open(db, q);
    model.fetchAll();
    if (model.rowCount() != rows)
        std::printf("  ROWS DIFFER: the list read %d\n", model.rowCount());
}

// The month's sales detail through the delivered template to a PDF file, as the
// output dialog's PDF export writes it: layout and painting, in pages per second.
void printToPdf(Tdm &dm, const DetailReports::Kind &k, const QDate &from, const QDate &to)
{
    // Times three phases separately: reading the rows into a dataset, laying out the pages, and
    // writing the PDF file.
    DetailReports::Filter f;
    f.from = from;
    f.to = to;
    const ListQuery q = DetailReports::listQuery(dm.dialect(), k, f);
    QElapsedTimer t;
    t.start();
    QSqlQuery rows = dm.exec(ListSql::all(q), q.values());
    const ReportDataset data = ReportDataset::fromQuery(ReportBinding::DetailName, rows);
    const double read = t.elapsed();
    // The template is loaded from the application's resources under its delivered file name.
    ReportEngine engine(ReportTemplate::load(Resources::path(QStringLiteral("Reports/销售出货明细.xml"))));
    engine.setDataset(data);
    engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("翎拓服饰"));
    engine.setVariable(QStringLiteral("bBeginDate"), from);
    engine.setVariable(QStringLiteral("bEndDate"), to);
    t.restart();
    const PreparedReport prepared = engine.prepare();
    const double laid = t.elapsed();
    QTemporaryDir dir;
    t.restart();
    QString error;
    if (!ReportExport::write(ReportExport::Format::Pdf, dir.filePath(QStringLiteral("detail.pdf")), prepared, {data}, &error))
        std::printf("  PDF FAILED: %s\n", qPrintable(error));
    const double written = t.elapsed();
    // The page count is held as a double for the %.0f format and the rate.
    const double pages = prepared.pages.size();
    // The max with 1.0 keeps the rate finite when every phase takes 0 ms. For example, 30 pages in
    // 600 ms come to 30 × 1000 / 600 = 50.0 pages/s.
    std::printf("\n%s, %s .. %s to PDF: %d lines, %.0f pages; read %.0f ms, layout %.0f ms, PDF %.0f ms: %.1f pages/s\n",
                qPrintable(k.caption), qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
                data.rowCount(), pages, read, laid, written, pages * 1000.0 / std::max(1.0, read + laid + written));
}

// Prints the table sizes, measures the sales and purchase detail pages for one month and for three
// years, then exports the month's sales detail to PDF.
int run(Tdm &dm, const Bench::Options &options)
{
    std::printf("%s demo shop: %lld sales lines, %lld purchase lines; median of the runs\n", options.backend(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH_2")).toLongLong(),
                dm.scalar(QStringLiteral("SELECT COUNT(*) FROM CKJH_2")).toLongLong());
    // These page names are the keys DetailReports::kind looks up.
    for (const char *page : {"TfrmSXCHDetail", "TfrmCKJHDetail"}) {
        const DetailReports::Kind &k = DetailReports::kind(QString::fromLatin1(page));
        measure(dm, k, QDate(2026, 11, 1), QDate(2026, 11, 30), "one month");
        measure(dm, k, QDate(2023, 12, 1), QDate(2026, 11, 30), "three years");
    }
    printToPdf(dm, DetailReports::kind(QStringLiteral("TfrmSXCHDetail")), QDate(2026, 11, 1), QDate(2026, 11, 30));
    return 0;
}

} // namespace

// The offscreen platform is set only when the environment names none, so a platform the user
// chooses still wins.
int main(int argc, char **argv)
{
    // The PDF export needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    QTemporaryDir tmp;
    AppSettings settings;
    settings.appPath = tmp.path() + QLatin1Char('/');
    // Connects to the existing demo; if there is no demo, this returns 1 before any measurement.
    Tdm dm(settings);
    if (!Bench::connectDemo(dm, settings, options))
        return 1;
    // A failure thrown during the run is reported with its message and turns into exit status 1.
    try {
        return run(dm, options);
    } catch (const LtError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
