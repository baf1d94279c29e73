#include "servermaintenance.h"

#include "lterror.h"
#include "scopedconnection.h"
#include "sql.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

namespace ServerMaintenance {

namespace {

// Database names cannot be bound; ours are made here or passed the account-set name check.
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

ConnectionTarget onDatabase(ConnectionTarget target, const QString &database)
{
    target.database = database;
    return target;
}

QString scratchName(const char *stem)
{
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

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
    QElapsedTimer clock;
    clock.start();
    for (;;) {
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

} // namespace

QString findTool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    const QDir lib(QStringLiteral("/usr/lib/postgresql"));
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

QStringList connectionArguments(const ConnectionTarget &target)
{
    QStringList args;
    args << QStringLiteral("--host=") + target.host << QStringLiteral("--port=") + QString::number(target.port)
         << QStringLiteral("--no-password");
    if (!target.user.isEmpty())
        args << QStringLiteral("--username=") + target.user;
    return args;
}

void runTool(const QString &program, const QStringList &arguments, const ConnectionTarget &target,
             const QString &stage, const Maintenance::Progress &progress)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the tool and nothing else: not its command line, not this process.
    if (!target.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), target.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted())
        throw LtError(QStringLiteral("不能启动 %1：%2").arg(QFileInfo(program).fileName(), p.errorString()));
    if (progress)
        progress(stage);
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning)
            break;
        if (progress)
            progress(stage);
    }
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw LtError(QStringLiteral("%1 执行失败：%2")
                          .arg(QFileInfo(program).fileName(), errors.isEmpty() ? p.errorString() : errors));
}

void dump(const ConnectionTarget &target, const QString &file, const Maintenance::Progress &progress)
{
    const QString pgDump = findTool(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        throw LtError(missingTool(QStringLiteral("pg_dump")));
    const QString pgRestore = findTool(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        throw LtError(missingTool(QStringLiteral("pg_restore")));
    const QString target_ = QFileInfo(file).absoluteFilePath();
    const QString tmp = target_ + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    try {
        runTool(pgDump,
                connectionArguments(target)
                    << QStringLiteral("--format=custom") << QStringLiteral("--file=") + tmp
                    << QStringLiteral("--dbname=") + target.database,
                target, QStringLiteral("正在备份账套数据，请稍候……"), progress);
        // A readable table of contents: the archive is whole.
        runTool(pgRestore, {QStringLiteral("--list"), QStringLiteral("--file=") + QProcess::nullDevice(), tmp}, target,
                QStringLiteral("正在检查备份文件……"), progress);
        if (!QFile::rename(tmp, target_))
            throw LtError(Maintenance::Text::BackupExists);
    } catch (...) {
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
    const ConnectionTarget admin = onDatabase(current, QStringLiteral("postgres"));
    const QString fresh = scratchName("lt_restore_");
    const QString old = scratchName("lt_replaced_");
    {
        ScopedConnection c(admin);
        Sql::run(c.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted(fresh)));
    }
    try {
        try {
            runTool(pgRestore,
                    connectionArguments(current)
                        << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
                        << QStringLiteral("--exit-on-error") << QStringLiteral("--dbname=") + fresh
                        << QFileInfo(file).absoluteFilePath(),
                    current, QStringLiteral("正在恢复账套数据，请稍候……"), progress);
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("它不是可用的网络版账套备份文件。\n") + e.message());
        }
        if (progress)
            progress(QStringLiteral("正在检查恢复的数据……"));
        ScopedConnection check(onDatabase(current, fresh));
        Maintenance::checkAccountSet(check.db());
    } catch (const LtError &e) {
        dropDatabase(admin, fresh);
        throw LtError(Maintenance::Text::RestoreRefused.arg(e.message()));
    }

    if (progress)
        progress(QStringLiteral("正在替换账套……"));
    dm.close();
    bool swapped = false;
    try {
        ScopedConnection c(admin);
        renameDatabase(c.db(), current.database, old);
        try {
            Sql::run(c.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(fresh), quoted(current.database)));
            swapped = true;
        } catch (const DbError &) {
            renameDatabase(c.db(), old, current.database);
            throw;
        }
    } catch (const LtError &e) {
        dropDatabase(admin, fresh);
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
        throw LtError(Maintenance::Text::RestoreFailed + e.message());
    }
    try {
        dm.reopen();
    } catch (const LtError &e) {
        // The restored set does not open here: the previous one goes back in its place.
        try {
            ScopedConnection c(admin);
            renameDatabase(c.db(), current.database, fresh);
            renameDatabase(c.db(), old, current.database);
        } catch (const LtError &) {
        }
        dropDatabase(admin, fresh);
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
        throw LtError(Maintenance::Text::RestoreFailed + e.message());
    }
    if (swapped)
        dropDatabase(admin, old);
}

} // namespace ServerMaintenance
