#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct AppSettings;
class Tdm;

// What the benchmarks share: timing, the printed figures, and the demo shop they
// run on (a file, or a database on a PostgreSQL server).
namespace Bench {

// Median of `runs` timed runs of `work`, in milliseconds; `reset` runs untimed
// after each run (to undo what the run wrote).
double timeIt(const std::function<void()> &work, const std::function<void()> &reset = {}, int runs = 9);

// One line: our figure, the bare SQL's, the ratio, and whether it meets `goal` (0: none).
void report(const char *what, double ours, double plain, double goal = 0);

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
