/*
 * Gives the benchmarks their shared plumbing: one row reader that drain and keepAll reuse with
 * different per-row callbacks, plan printing, median timing with one-line reports, command-line
 * parsing, and connections to the demo shop or a scratch copy of it. On PostgreSQL, database-level
 * work goes through onServer, which opens a named connection to the "postgres" database and
 * removes it once the handle has gone out of scope. connectScratch needs the demo shop that
 * connectDemo with `create` makes. dropScratch is called after the data module using the scratch
 * copy has closed.
 */
#include "benchsupport.h"

#include "accountsetbuilder.h"
#include "appsettings.h"
#include "dialect.h"
#include "sql.h"
#include "tdm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace Bench {

namespace {

// Runs `sql` and hands each row's values to `take` (the first `limit` rows, or all).
int read(const QSqlDatabase &db, const QString &sql, const QVariantList &values, int limit, bool exact,
         const std::function<void(QSqlQuery &, int)> &take)
{
    QSqlQuery q(db);
    // Rows are read once, in order, so the driver need not keep them for scrolling back.
    q.setForwardOnly(true);
    // With `exact`, numeric columns are not rounded through double, which is how keepAll reads
    // money; drain leaves this off.
    if (exact)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw DbError(q.lastError(), false);
    for (const QVariant &v : values)
        q.addBindValue(Sql::bindable(v));
    if (!q.exec())
        throw DbError(q.lastError(), false);
    // The column count is taken once from the result, not per row, so the callback gets it ready.
    const int columns = q.record().count();
    int n = 0;
    // The limit is checked before next(), so no extra row is fetched: with limit 2 the loop stops
    // after two rows. Any negative limit reads every row, and 0 reads none.
    while ((limit < 0 || n < limit) && q.next()) {
        take(q, columns);
        ++n;
    }
    return n;
}

} // namespace

int drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values, int limit)
{
    // Each value is fetched and thrown away, so the timing pays for reading and converting the
    // values but keeps nothing.
    return read(db, sql, values, limit, false, [](QSqlQuery &q, int columns) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
    });
}

QList<QVariantList> keepAll(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QList<QVariantList> rows;
    // Passes -1 to read every row, and exact precision.
    read(db, sql, values, -1, true, [&rows](QSqlQuery &q, int columns) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << q.value(c);
        rows << row;
    });
    return rows;
}

namespace {

// `sql` with each ? outside quotes replaced by the next value as a literal.
QString inlined(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QString out;
    int next = 0;
    bool quoted = false;
    // Every single quote flips `quoted`, so a doubled quote flips twice. In 'it''s ?' the quotes
    // go on, off, on before the ?, so that ? stays text.
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // A ? beyond the last value is copied through unchanged.
        if (c == QLatin1Char('?') && !quoted && next < values.size()) {
            const QVariant v = Sql::bindable(values.at(next++));
            // The field is typed from the value, so the driver's formatValue writes it the way
            // that driver writes a literal of that type (a string comes out quoted).
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            out += db.driver()->formatValue(field);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void plan(const QSqlDatabase &db, const QString &what, const QString &sql, const QVariantList &values)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // ANALYZE is never used on SQLite; on other backends only when the variable is set.
    const bool analyze = !sqlite && qEnvironmentVariableIsSet("LTSALE_BENCH_ANALYZE");
    const QString explain = sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ")
        : analyze                  ? QStringLiteral("EXPLAIN ANALYZE ")
                                   : QStringLiteral("EXPLAIN ");
    std::printf("\n%s, %s:\n", qPrintable(explain.trimmed()), qPrintable(what));
    QSqlQuery q(db);
    bool ok;
    if (sqlite) {
        ok = q.prepare(explain + sql);
        for (const QVariant &v : values)
            q.addBindValue(Sql::bindable(v));
        // `ok` is chained, so exec is skipped when prepare already failed.
        ok = ok && q.exec();
    } else {
        ok = q.exec(explain + inlined(db, sql, values));
    }
    if (!ok) {
        std::printf("  (no plan: %s)\n", qPrintable(q.lastError().text()));
        return;
    }
    while (q.next()) {
        // SQLite's EXPLAIN QUERY PLAN columns are id, parent, notused and detail; the unused third
        // column is skipped. Other backends give one text line per row.
        if (sqlite)
            std::printf("  %3d %3d  %s\n", q.value(0).toInt(), q.value(1).toInt(), qPrintable(q.value(3).toString()));
        else
            std::printf("  %s\n", qPrintable(q.value(0).toString()));
    }
}

namespace {

const QString ScratchDatabase = QStringLiteral("ltsale_bench_scratch");

void serverSettings(AppSettings &settings, const Options &options)
{
    // "HOST:PORT" is split at the colon. Without a port, section 1 is empty and toInt() gives 0.
    settings.serverIP = options.pg.section(QLatin1Char(':'), 0, 0);
    settings.serverPort = options.pg.section(QLatin1Char(':'), 1, 1).toInt();
    settings.loginNetName = QStringLiteral("postgres");
}

// Runs `work` on a connection to the server's maintenance database.
void onServer(AppSettings &settings, const std::function<void(QSqlDatabase &)> &work)
{
    {
        QSqlDatabase admin = openConnection(ConnectionTarget::postgres(settings, QStringLiteral("postgres")), QStringLiteral("bench-admin"));
        work(admin);
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
}

bool databaseExists(QSqlDatabase &admin, const QString &name)
{
    // Any matching row gives a valid value; no row gives an invalid one.
    return Sql::scalar(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), { name }).isValid();
}

} // namespace

double timeIt(const std::function<void()> &work, const std::function<void()> &reset, int runs)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        // Nanoseconds to milliseconds. reset runs after the reading is taken, so it is never
        // timed.
        ms << t.nsecsElapsed() / 1e6;
        if (reset)
            reset();
    }
    std::sort(ms.begin(), ms.end());
    // The middle of the sorted times: with 9 runs, index 4 is the fifth. With an even count it is
    // the upper of the two middle values.
    return ms.at(runs / 2);
}

void report(const char *what, double ours, double plain, double goal)
{
    // Example: ours 12 ms and plain 10 ms give ratio 1.20, which meets a goal of 1.5. A goal of 0
    // prints no verdict.
    std::printf("%-46s %9.3f ms   bare SQL %9.3f ms   ratio %.2f%s\n", what, ours, plain, ours / plain,
        goal > 0 ? (ours / plain <= goal ? "   (goal met)" : "   (GOAL MISSED)") : "");
    // Flushed so each line appears as its benchmark ends, even when output goes to a pipe.
    std::fflush(stdout);
}

Options parse(const QStringList &arguments)
{
    Options o;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        // A flag takes a value only when one follows; a trailing "--scale" or "--pg" falls into
        // `rest` instead.
        if (arguments.at(i) == QLatin1String("--scale") && i + 1 < arguments.size())
            o.scale = arguments.at(++i).toDouble();
        else if (arguments.at(i) == QLatin1String("--pg") && i + 1 < arguments.size())
            o.pg = arguments.at(++i);
        else
            rest << arguments.at(i);
    }
    // Only the first leftover argument is used, as the folder; any others are ignored.
    if (!rest.isEmpty())
        o.dir = rest.first();
    return o;
}

bool connectDemo(Tdm &dm, AppSettings &settings, const Options &options, bool create, bool *made)
{
    // Cleared first, so every return leaves `*made` set.
    if (made)
        *made = false;
    if (!options.postgres()) {
        const QString file = options.dir + QStringLiteral("/demo.db");
        // A missing file is made only with `create`; the builder produces the empty account set
        // there.
        if (!QFile::exists(file)) {
            if (!create) {
                std::fprintf(stderr, "%s: no demo shop; run bench_documents first\n", qPrintable(file));
                return false;
            }
            AccountSetBuilder::createSqliteAccountSet(file);
            if (made)
                *made = true;
        }
        dm.connectTo(ConnectionTarget::sqlite(file));
        return true;
    }
    serverSettings(settings, options);
    bool missing = false;
    onServer(settings, [&](QSqlDatabase &admin) {
        // `missing` stays false when the database already exists, so the set is never rebuilt.
        if (databaseExists(admin, DemoDatabase))
            return;
        missing = true;
        if (create)
            Sql::run(admin, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(DemoDatabase));
    });
    if (missing && !create) {
        std::fprintf(stderr, "%s: no demo shop on %s; run bench_documents --pg first\n", qPrintable(DemoDatabase),
                     qPrintable(options.pg));
        return false;
    }
    if (missing) {
        {
            // Built on a connection of its own, which is closed and removed before `dm` connects
            // to the same database.
            QSqlDatabase set = openConnection(ConnectionTarget::postgres(settings, DemoDatabase), QStringLiteral("bench-set"));
            AccountSetBuilder::buildAccountSet(set, Dialect::of(DbKind::Postgres));
            set.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-set"));
        if (made)
            *made = true;
    }
    dm.connectTo(ConnectionTarget::postgres(settings, DemoDatabase));
    return true;
}

bool connectScratch(Tdm &dm, AppSettings &settings, const Options &options, const QString &scratchDir)
{
    if (!options.postgres()) {
        const QString source = options.dir + QStringLiteral("/demo.db");
        const QString file = scratchDir + QStringLiteral("/demo.db");
        if (!QFile::exists(source)) {
            std::fprintf(stderr, "%s: no demo shop; run bench_documents first\n", qPrintable(source));
            return false;
        }
        // Any earlier copy is removed first, because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(file);
        QFile::copy(source, file);
        dm.connectTo(ConnectionTarget::sqlite(file));
        return true;
    }
    serverSettings(settings, options);
    bool ok = false;
    onServer(settings, [&](QSqlDatabase &admin) {
        if (!databaseExists(admin, DemoDatabase))
            return;
        // Each run starts from a fresh copy: the old scratch database is dropped, then cloned from
        // the demo one as its template.
        Sql::run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ScratchDatabase));
        Sql::run(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(ScratchDatabase, DemoDatabase));
        ok = true;
    });
    if (!ok) {
        std::fprintf(stderr, "%s: no demo shop on %s; run bench_documents --pg first\n", qPrintable(DemoDatabase),
                     qPrintable(options.pg));
        return false;
    }
    dm.connectTo(ConnectionTarget::postgres(settings, ScratchDatabase));
    return true;
}

void dropScratch(AppSettings &settings, const Options &options)
{
    // On SQLite the scratch file is left where it is; nothing is removed.
    if (options.postgres())
        onServer(settings, [](QSqlDatabase &admin) {
            Sql::run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ScratchDatabase));
        });
}

} // namespace Bench
