/*
 * Backs up and restores a PostgreSQL account-set database by running pg_dump and pg_restore as
 * child processes. dump writes to a scratch name, lists the archive with pg_restore to prove it
 * readable, syncs it and renames it into place. restore first vets the archive's table of contents
 * and writes the accepted entries to a temporary list file. It restores only those entries into a
 * newly created scratch database and checks the result. It then swaps the databases by renaming
 * them over a connection to the postgres database, with the data module closed across the swap;
 * each stage that fails drops the scratch database and tries to leave the previous set in place.
 */
#include "servermaintenance.h"

#include "filesafety.h"
#include "lterror.h"
#include "schema.h"
#include "scratchfiles.h"
#include "scopedconnection.h"
#include "sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace ServerMaintenance {

namespace {

// Database names cannot be bound; ours are made here or passed the account-set name check.
QString quoted(const QString &name)
{
    // Doubling each embedded double quote keeps the name one identifier: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

ConnectionTarget onDatabase(ConnectionTarget target, const QString &database)
{
    // The target is taken by value, so only the copy points at the other database and the caller's
    // stays as it was.
    target.database = database;
    return target;
}

QString scratchName(const char *stem)
{
    // Id128 is 32 lowercase hex digits without braces or dashes; 12 of them make each scratch name
    // distinct.
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Each drop opens its own admin connection; FORCE ends any sessions still on the database first,
// and errors are swallowed so a cleanup never replaces the error that led to it.
void dropDatabase(const ConnectionTarget &admin, const QString &name)
{
    try {
        ScopedConnection c(admin);
        Sql::run(c.db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name)));
    } catch (const LtError &) {
        // Left behind under its scratch name; nothing of the account set depends on it.
    }
}

// Ends every other session on the database (stations still working on the set to
// be replaced would write into the old one) and renames it; a session that is
// just ending may still hold it for a moment.
void renameDatabase(const QSqlDatabase &admin, const QString &from, const QString &to)
{
    // Retries for up to 10 seconds, 200 ms apart; terminating again on each pass also ends
    // sessions opened since the last one. Past the limit, the last DbError propagates to the
    // caller.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // pg_backend_pid() excludes this admin session itself; the database name is bound, since
        // here it is a value, not an identifier.
        Sql::exec(admin, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE datname = ? AND pid <> pg_backend_pid()"),
                  {from});
        try {
            Sql::run(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(from), quoted(to)));
            return;
        } catch (const DbError &) {
            if (clock.elapsed() > 10000)
                throw;
            QThread::msleep(200);
        }
    }
}

// A value in a libpq connection string: quoted, backslash and quote escaped.
QString conninfoValue(const QString &value)
{
    // Backslashes are escaped first; otherwise the backslash added before each quote would be
    // doubled too. O'Brien becomes 'O\'Brien'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// What pg_dump writes of an account set's tables, under the names PostgreSQL
// gives them (our DDL leaves them unquoted, so in lower case).
struct OurObjects
{
    QSet<QString> tables;
    QSet<QString> indexes;
    QSet<QString> sequences; // behind the identity columns
};

const OurObjects &ourObjects()
{
    // Built once on first use from the schema. An index on columns a and b of table sxch is named
    // ix_sxch_a_b; an AutoNumber column id of sxch gives sxch_id_seq, the name PostgreSQL gives an
    // identity column's sequence.
    static const OurObjects objects = [] {
        OurObjects o;
        for (const TableDef &t : Schema::accountSetTables()) {
            const QString table = t.name.toLower();
            o.tables.insert(table);
            for (const QStringList &ix : t.indexes)
                o.indexes.insert(QStringLiteral("ix_%1_%2").arg(table, ix.join(QLatin1Char('_')).toLower()));
            for (const ColumnDef &c : t.columns)
                if (c.type == ColumnType::AutoNumber)
                    o.sequences.insert(QStringLiteral("%1_%2_seq").arg(table, c.name.toLower()));
        }
        return o;
    }();
    return objects;
}

// Whether one entry of the table of contents ("TABLE public sxch owner", without
// its numbers) is one our backup of an account set writes.
bool isOurEntry(const QString &entry)
{
    // Longer kinds first: "TABLE DATA" is not a TABLE named DATA.
    static const QStringList kinds{QStringLiteral("TABLE DATA"), QStringLiteral("TABLE"), QStringLiteral("INDEX"),
                                   QStringLiteral("CONSTRAINT"), QStringLiteral("SEQUENCE SET"),
                                   QStringLiteral("SEQUENCE")};
    static const QRegularExpression identifier(QStringLiteral("^[a-z0-9_]+$"));
    const OurObjects &ours = ourObjects();
    // The first kind the entry starts with decides the answer; an entry that starts with no listed
    // kind (a function, a comment, an ACL) is rejected below.
    for (const QString &kind : kinds) {
        if (!entry.startsWith(kind + QLatin1Char(' ')))
            continue;
        // Schema, name (a constraint: its table and its name), then the owner.
        const QStringList words = entry.mid(kind.size() + 1).split(QLatin1Char(' '));
        if (words.size() < 3 || words.at(0) != QLatin1String("public"))
            return false;
        const QString &name = words.at(1);
        if (kind == QLatin1String("TABLE") || kind == QLatin1String("TABLE DATA"))
            return ours.tables.contains(name);
        if (kind == QLatin1String("INDEX"))
            return ours.indexes.contains(name);
        if (kind == QLatin1String("SEQUENCE") || kind == QLatin1String("SEQUENCE SET"))
            return ours.sequences.contains(name);
        // Primary keys and unique keys: "<table>_pkey", "<table>_<columns>_key".
        const QString &constraint = words.at(2);
        // A constraint entry has a fourth word, the owner. The constraint must be a plain
        // lowercase identifier beginning with its table's name: sxch_pkey passes, while sxch_check
        // or another table's key does not.
        return words.size() >= 4 && ours.tables.contains(name) && identifier.match(constraint).hasMatch()
            && constraint.startsWith(name + QLatin1Char('_'))
            && (constraint.endsWith(QLatin1String("_pkey")) || constraint.endsWith(QLatin1String("_key")));
    }
    return false;
}

// Whatever a doctored archive might have slipped in under a harmless entry: the
// restored database holds tables, their indexes, keys and sequences, nothing else.
void requireNoPrograms(const QSqlDatabase &db)
{
    // Adds up eight counts: functions outside the system schemas, non-internal triggers, event
    // triggers, and relations other than tables, indexes, sequences and TOAST tables. It also
    // counts rewrite rules, row-security policies, extensions other than plpgsql, and schemas
    // beyond the standard and temporary ones. The escaped underscores in LIKE match literally.
    static const QString others = QStringLiteral(
        "SELECT (SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "        WHERE n.nspname NOT IN ('pg_catalog', 'information_schema'))"
        " + (SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal)"
        " + (SELECT count(*) FROM pg_event_trigger)"
        " + (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "    WHERE c.relkind NOT IN ('r', 'i', 'S', 't') AND n.nspname NOT IN ('pg_catalog', 'information_schema'))"
        " + (SELECT count(*) FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class JOIN pg_namespace n "
        "    ON n.oid = c.relnamespace WHERE n.nspname NOT IN ('pg_catalog', 'information_schema'))"
        " + (SELECT count(*) FROM pg_policy)"
        " + (SELECT count(*) FROM pg_extension WHERE extname <> 'plpgsql')"
        " + (SELECT count(*) FROM pg_namespace WHERE nspname NOT IN ('public', 'pg_catalog', 'information_schema', "
        "    'pg_toast') AND nspname NOT LIKE 'pg\\_temp\\_%' AND nspname NOT LIKE 'pg\\_toast\\_temp\\_%')");
    // Any nonzero total refuses the database; restore then drops it.
    if (Sql::scalar(db, others).toInt() != 0)
        throw LtError(QStringLiteral("备份文件中含有账套数据以外的对象（函数、触发器、视图等）。"));
}

} // namespace

QString findTool(const QString &name)
{
    // A tool on PATH always wins over the versioned folders.
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    const QDir lib(QStringLiteral("/usr/lib/postgresql"));
    // Sorted by number, newest first: 16 comes before 9.6, which comes before 9. A folder name
    // that is not a number reads as 0 and comes last.
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &v : versions) {
        const QString path = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

QString missingTool(const QString &name)
{
    return QStringLiteral("没有找到 PostgreSQL 的工具 %1，不能在服务器上备份或恢复账套。"
                          "请在本机安装 postgresql-client（含 pg_dump 和 pg_restore）后再试。")
        .arg(name);
}

QString conninfo(const ConnectionTarget &target)
{
    QStringList parts;
    // Without a host the key is left out and libpq uses its default connection.
    if (!target.host.isEmpty())
        parts << QStringLiteral("host=") + conninfoValue(target.host);
    parts << QStringLiteral("port=") + conninfoValue(QString::number(target.port));
    if (!target.user.isEmpty())
        parts << QStringLiteral("user=") + conninfoValue(target.user);
    // The database is always written, quoted even when empty, so it can never be read as part of
    // another value.
    parts << QStringLiteral("dbname=") + conninfoValue(target.database);
    return parts.join(QLatin1Char(' '));
}

// --no-password makes the tool fail at once instead of prompting when PGPASSWORD is missing or
// wrong.
QStringList connectionArguments(const ConnectionTarget &target)
{
    // pg_dump and pg_restore read a --dbname holding "=" as a whole connection
    // string: given one, host, port and user come from nowhere else.
    return {QStringLiteral("--no-password"), QStringLiteral("--dbname=") + conninfo(target)};
}

QString checkArchiveList(const QString &listing)
{
    // pg_restore --list writes "id; tableoid oid kind schema name owner"; the capture keeps
    // everything after the three numbers.
    static const QRegularExpression entryLine(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
    QStringList entries;
    for (const QString &raw : listing.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Blank lines and the listing's ";" header and comment lines are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch m = entryLine.match(line);
        // One line that is not an entry, or an entry that is not ours, refuses the whole archive.
        if (!m.hasMatch() || !isOurEntry(m.captured(1)))
            throw LtError(QStringLiteral("备份文件中含有账套数据以外的内容：%1").arg(m.hasMatch() ? m.captured(1) : line));
        entries << line;
    }
    // A listing with no entries would restore nothing, so it is not taken for an account set.
    if (entries.isEmpty())
        throw LtError(Maintenance::Text::NotAccountSet);
    // The trimmed entry lines, one per line with a final newline, form the list file that
    // --use-list reads.
    return entries.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray runTool(const QString &program, const QStringList &arguments, const ConnectionTarget &target,
                   const QString &stage, const Maintenance::Progress &progress, bool keepOutput)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the tool and nothing else: not its command line, not this process.
    if (!target.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), target.password);
    // libpq gives up connecting after 10 seconds, so an unreachable server ends the tool instead
    // of stalling the wait loop below.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Unwanted output goes to the null device, so it is never gathered in memory.
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted())
        throw LtError(QStringLiteral("不能启动 %1：%2").arg(QFileInfo(program).fileName(), p.errorString()));
    if (progress)
        progress(stage);
    QByteArray output;
    // Waits in 100 ms steps so progress is called throughout; the state check ends the loop when
    // the child is already gone.
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning)
            break;
        // Standard output is drained on every pass, and once more after the loop for what arrived
        // last.
        if (keepOutput)
            output += p.readAllStandardOutput();
        if (progress)
            progress(stage);
    }
    if (keepOutput)
        output += p.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // A crash counts as failure as well as a nonzero exit code; the tool's error output is
    // preferred over Qt's own error text.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw LtError(QStringLiteral("%1 执行失败：%2")
                          .arg(QFileInfo(program).fileName(), errors.isEmpty() ? p.errorString() : errors));
    return output;
}

void dump(const ConnectionTarget &target, const QString &file, const Maintenance::Progress &progress)
{
    // Both tools are looked for before anything is written, since the archive is verified with
    // pg_restore.
    const QString pgDump = findTool(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        throw LtError(missingTool(QStringLiteral("pg_dump")));
    const QString pgRestore = findTool(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        throw LtError(missingTool(QStringLiteral("pg_restore")));
    // The absolute path puts the scratch .part file in the same folder as the target, where the
    // final rename happens.
    const QString target_ = QFileInfo(file).absoluteFilePath();
    const QString tmp = ScratchFiles::partName(target_);
    try {
        runTool(pgDump,
                connectionArguments(target) << QStringLiteral("--format=custom") << QStringLiteral("--file=") + tmp,
                target, QStringLiteral("正在备份账套数据，请稍候……"), progress);
        // A readable table of contents: the archive is whole.
        runTool(pgRestore, {QStringLiteral("--list"), QStringLiteral("--file=") + QProcess::nullDevice(), tmp}, target,
                QStringLiteral("正在检查备份文件……"), progress);
        // The listed archive is synced before the rename, so the target name never points at data
        // still in flight.
        if (!FileSafety::syncFile(tmp))
            throw LtError(QStringLiteral("不能写入备份文件。"));
        // renameNew failing is reported as the backup already existing.
        if (!FileSafety::renameNew(tmp, target_))
            throw LtError(Maintenance::Text::BackupExists);
    } catch (...) {
        // Any failure, including one from a progress callback, removes the partial archive and
        // rethrows the same exception.
        QFile::remove(tmp);
        throw;
    }
}

void restore(Tdm &dm, const QString &file, const Maintenance::Progress &progress)
{
    const QString pgRestore = findTool(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        throw LtError(missingTool(QStringLiteral("pg_restore")));
    const ConnectionTarget current = dm.target();
    // Creating, renaming and dropping a database have to go through another database, so these
    // steps connect to postgres.
    const ConnectionTarget admin = onDatabase(current, QStringLiteral("postgres"));
    const QString archive = QFileInfo(file).absoluteFilePath();
    // The archive says what it would run before anything is created for it: only
    // the entries of an account set's data go on, and only those are restored.
    QTemporaryFile entries;
    // Errors in listing or checking are rewrapped as a refusal; at this point nothing exists on
    // the server yet.
    try {
        QByteArray listing;
        try {
            // The listing runs against the archive alone, so the target is used only for the
            // child's environment.
            listing = runTool(pgRestore, {QStringLiteral("--list"), archive}, current,
                              QStringLiteral("正在检查备份文件……"), progress, true);
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("它不是可用的网络版账套备份文件。\n") + e.message());
        }
        const QByteArray checked = checkArchiveList(QString::fromUtf8(listing)).toUtf8();
        // The list file stays on disk until entries goes out of scope at the end of restore, after
        // pg_restore has read it; flushing makes its contents visible to the child.
        if (!entries.open() || entries.write(checked) != checked.size() || !entries.flush())
            throw LtError(QStringLiteral("不能写入临时文件：") + entries.errorString());
    } catch (const LtError &e) {
        throw LtError(Maintenance::Text::RestoreRefused.arg(e.message()));
    }

    const QString fresh = scratchName("lt_restore_");
    const QString old = scratchName("lt_replaced_");
    {
        ScopedConnection c(admin);
        // template0 gives an empty database with nothing copied from template1 that
        // requireNoPrograms would then count. The block closes the admin connection right after
        // creating the database.
        Sql::run(c.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted(fresh)));
    }
    try {
        try {
            // No ownership or grant statements are run, only the vetted entries are restored, and
            // the first error rolls back everything restored so far.
            runTool(pgRestore,
                    connectionArguments(onDatabase(current, fresh))
                        << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
                        << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
                        << QStringLiteral("--use-list=") + entries.fileName() << archive,
                    current, QStringLiteral("正在恢复账套数据，请稍候……"), progress);
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("它不是可用的网络版账套备份文件。\n") + e.message());
        }
        if (progress)
            progress(QStringLiteral("正在检查恢复的数据……"));
        // When a check throws, unwinding closes this connection before the handler drops the
        // scratch database.
        ScopedConnection check(onDatabase(current, fresh));
        Maintenance::checkAccountSet(check.db());
        requireNoPrograms(check.db());
    } catch (const LtError &e) {
        dropDatabase(admin, fresh);
        throw LtError(Maintenance::Text::RestoreRefused.arg(e.message()));
    }

    if (progress)
        progress(QStringLiteral("正在替换账套……"));
    // The data module lets go of the database so the rename need not end its session.
    dm.close();
    bool swapped = false;
    try {
        ScopedConnection c(admin);
        // The current set is moved out of the way first; if giving its name to the new database
        // fails, the old one is renamed back.
        renameDatabase(c.db(), current.database, old);
        try {
            // Tried once, without ending sessions, unlike renameDatabase.
            Sql::run(c.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(fresh), quoted(current.database)));
            swapped = true;
        } catch (const DbError &) {
            renameDatabase(c.db(), old, current.database);
            throw;
        }
    } catch (const LtError &e) {
        // After a failed swap the scratch database is dropped and the data module reopened on what
        // is in place; a failed reopen is ignored so the swap's error is the one reported.
        dropDatabase(admin, fresh);
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
        throw LtError(Maintenance::Text::RestoreFailed + e.message());
    }
    try {
        // The data module reconnects by name and now reaches the restored database.
        dm.reopen();
    } catch (const LtError &e) {
        // The restored set does not open here: the previous one goes back in its place.
        try {
            ScopedConnection c(admin);
            renameDatabase(c.db(), current.database, fresh);
            renameDatabase(c.db(), old, current.database);
        } catch (const LtError &) {
        }
        // After the reverse renames, the scratch name holds the restored data, which is dropped
        // here.
        dropDatabase(admin, fresh);
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
        throw LtError(Maintenance::Text::RestoreFailed + e.message());
    }
    // The previous set is dropped only after the data module has opened the restored one.
    if (swapped)
        dropDatabase(admin, old);
}

} // namespace ServerMaintenance
