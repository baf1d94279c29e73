// Memory and first screen of the sales issues list page on the demo shop, with the
// page showing all three years of bills, as a user opens it in the running program.
//
//   bench_listpage [DIR] [--pg HOST:PORT]
//
// The demo shop must exist: run bench_documents with the same arguments first.

#include "appsettings.h"
#include "benchsupport.h"
#include "fieldsearch.h"
#include "listmodel.h"
#include "ltgrid.h"
#include "sql.h"
#include "tdm.h"
#include "tfrmbilllist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

const QDate DemoLastDay(2026, 11, 30);

// Resident and peak resident memory of this process, in MB.
std::pair<double, double> memory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                rss = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                peak = parts[1].toDouble() / 1024;
        }
    }
    return { rss, peak };
}

void show(const char *what, double ms = -1)
{
    const auto [rss, peak] = memory();
    if (ms >= 0)
        std::printf("%-40s %8.1f ms   memory %6.1f MB (peak %6.1f MB)\n", what, ms, rss, peak);
    else
        std::printf("%-40s              memory %6.1f MB (peak %6.1f MB)\n", what, rss, peak);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    const QString pg = options.pg;

    AppSettings settings;
    settings.appPath = options.dir + QLatin1Char('/');
    Tdm dm(settings);
    if (!Bench::connectDemo(dm, settings, options))
        return 1;
    CurrentUser() = { QStringLiteral("admin"), QStringLiteral("管理员") };
    std::printf("\n%s, sales issues list page\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");
    show("connected");

    QElapsedTimer t;
    t.start();
    auto *page = new TfrmBillList(dm, BillKind::SXCH);
    page->resize(1280, 800);
    page->show();
    QApplication::processEvents();
    show("page open on the current month", t.nsecsElapsed() / 1e6);

    DocumentSearch years = DocumentSearch::fresh(DemoLastDay);
    years.period = { DemoLastDay.addYears(-3).addDays(1), DemoLastDay };
    t.restart();
    page->SearchRecord(years);
    QApplication::processEvents();
    const double firstScreen = t.nsecsElapsed() / 1e6;
    ListModel *model = page->grid()->listModel();
    show("three years, first screen", firstScreen);
    std::printf("%-40s %8d rows read, %lld in the filter\n", "", model->rowCount(),
        qlonglong(Sql::scalar(dm.db(), ListSql::count(model->listQuery()), model->listQuery().values()).toLongLong()));

    t.restart();
    model->fetchAll();
    QApplication::processEvents();
    show("three years, scrolled to the last row", t.nsecsElapsed() / 1e6);

    // The same rows read bare into a list of values, for the size of the data itself.
    t.restart();
    QList<QVariantList> rows;
    {
        QSqlQuery q(dm.db());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(model->rowsSql());
        for (const QVariant &v : model->listQuery().values())
            q.addBindValue(Sql::bindable(v));
        q.exec();
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << q.value(c);
            rows << row;
        }
    }
    show("  bare SQL, the same rows held as values", t.nsecsElapsed() / 1e6);
    delete page;
    return 0;
}
