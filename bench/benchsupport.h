#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct AppSettings;
class QSqlDatabase;
class Tdm;

// What the benchmarks share: timing, the printed figures, and the demo shop they
// run on (a file, or a database on a PostgreSQL server).
namespace Bench {

// Median of `runs` timed runs of `work`, in milliseconds; `reset` runs untimed
// after each run (to undo what the run wrote).
double timeIt(const std::function<void()> &work, const std::function<void()> &reset = {}, int runs = 9);

// One line: our figure, the bare SQL's, the ratio, and whether it meets `goal` (0: none).
void report(const char *what, double ours, double plain, double goal = 0);

// Runs a statement and reads every value of every row (or of the first `limit` rows);
// the number of rows read. Values are bound as the program binds them (Sql::bindable):
// a QDateTime bound as Qt's own text would miss the first day's rows stored at midnight.
int drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values, int limit = -1);
// Every row kept, money read exactly: the least a list that shows every row must do.
QList<QVariantList> keepAll(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// Prints the plan the backend chooses: SQLite's EXPLAIN QUERY PLAN, PostgreSQL's
// EXPLAIN (EXPLAIN ANALYZE when LTSALE_BENCH_ANALYZE is set). PostgreSQL cannot prepare
// an EXPLAIN, so there the values are written into the text as the driver quotes them.
void plan(const QSqlDatabase &db, const QString &what, const QString &sql, const QVariantList &values);

// The command line: [DIR] [--pg HOST:PORT] [--scale F].
struct Options
{
    QString dir = QStringLiteral("/tmp/ltsale-bench");
    QString pg; // empty: SQLite, DIR/demo.db
    double scale = 1;

    bool postgres() const { return !pg.isEmpty(); }
    const char *backend() const { return postgres() ? "PostgreSQL" : "SQLite"; }
};
Options parse(const QStringList &arguments);

// The demo shop's name on a PostgreSQL server.
inline const QString DemoDatabase = QStringLiteral("ltsale_bench_demo");

// Connects `dm` (whose settings are `settings`) to the demo shop. With `create`, an
// empty account set is made when there is none and `*made` tells so; without it a
// missing demo shop is reported and false returned.
bool connectDemo(Tdm &dm, AppSettings &settings, const Options &options, bool create = false, bool *made = nullptr);

// A copy of the demo shop for runs that write (a file in `scratchDir`, or a database
// made from the demo one), connected to `dm`. dropScratch removes the database copy
// once `dm` is closed.
bool connectScratch(Tdm &dm, AppSettings &settings, const Options &options, const QString &scratchDir);
void dropScratch(AppSettings &settings, const Options &options);

} // namespace Bench
