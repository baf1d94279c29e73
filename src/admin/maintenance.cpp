#include "maintenance.h"
#include "menuright.h"

#include "lterror.h"
#include "schema.h"
#include "schemaupgrade.h"
#include "scopedconnection.h"
#include "servermaintenance.h"
#include "sql.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace Maintenance {

namespace {

QString scratchSuffix(const char *stem)
{
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// A SQLite file and the -wal and -shm files that may lie beside it.
void removeWithSidecars(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
}

// Whether this is the only connection to the file: leaving WAL mode needs that,
// and it also writes the log back into the file and removes it.
bool takeOverFile(const QString &file)
{
    try {
        ScopedConnection c(ConnectionTarget::sqlite(file));
        Sql::run(c.db(), QStringLiteral("PRAGMA busy_timeout=0"));
        return Sql::scalar(c.db(), QStringLiteral("PRAGMA journal_mode=DELETE"))
                   .toString()
                   .compare(QLatin1String("delete"), Qt::CaseInsensitive)
            == 0;
    } catch (const LtError &) {
        return false;
    }
}

Result backupSqlite(const Tdm &dm, const QString &target)
{
    const QString source = accountSetFile(dm);
    if (!QFileInfo::exists(source))
        return Result::error(Text::SourceGone);
    if (QFileInfo::exists(target))
        return Result::error(Text::BackupExists);
    // Written beside the target, so that the finished copy only changes its name.
    const QString tmp = target + scratchSuffix(".part-");
    try {
        // On a connection of its own: a list page may hold a statement open on the
        // data module's, and VACUUM refuses to run beside one. One read transaction:
        // the copy holds what was committed when it began, whatever others write meanwhile.
        ScopedConnection c(ConnectionTarget::sqlite(source));
        Sql::exec(c.db(), QStringLiteral("VACUUM INTO ?"), {tmp});
        c.release();
        checkAccountSetFile(tmp);
    } catch (const LtError &e) {
        removeWithSidecars(tmp);
        return Result::error(Text::BackupFailed + e.message());
    }
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(tmp, target)) {
        removeWithSidecars(tmp);
        return Result::error(Text::BackupExists);
    }
    QFile::remove(tmp + QStringLiteral("-shm"));
    QFile::remove(tmp + QStringLiteral("-wal"));
    return Result::info(Text::BackupDone);
}

Result restoreSqlite(Tdm &dm, const QString &source)
{
    if (!QFileInfo::exists(source) || QFileInfo(source).isDir())
        return Result::error(Text::RestoreSourceMissing);
    const ConnectionTarget target = dm.target();
    const QString current = target.file;
    // In the data folder, so that putting it in place is a rename on one file system.
    const QString incoming = current + scratchSuffix(".restore-");
    const QString previous = current + QStringLiteral(".before-restore");
    auto reopen = [&dm] {
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
    };

    if (!QFile::copy(source, incoming)) {
        removeWithSidecars(incoming);
        return Result::error(Text::RestoreFailed + QStringLiteral("不能复制所选文件。"));
    }
    QFile::setPermissions(incoming, QFile::ReadOwner | QFile::WriteOwner);
    try {
        checkAccountSetFile(incoming);
    } catch (const LtError &e) {
        removeWithSidecars(incoming);
        return Result::error(Text::RestoreRefused.arg(e.message()));
    }

    dm.close();
    if (!takeOverFile(current)) {
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreBusy);
    }
    removeWithSidecars(previous);
    if (!QFile::rename(current, previous)) {
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreBusy);
    }
    // The log of the old file must not be read into the new one.
    QFile::remove(current + QStringLiteral("-wal"));
    QFile::remove(current + QStringLiteral("-shm"));
    QFile::remove(incoming + QStringLiteral("-wal"));
    QFile::remove(incoming + QStringLiteral("-shm"));
    if (!QFile::rename(incoming, current)) {
        QFile::rename(previous, current);
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreBusy);
    }
    try {
        dm.connectTo(target);
    } catch (const LtError &e) {
        // The restored file does not open here: the previous data goes back in place.
        dm.close();
        removeWithSidecars(current);
        QFile::rename(previous, current);
        reopen();
        return Result::error(Text::RestoreFailed + e.message());
    }
    QFile::remove(previous);
    return Result::info(Text::RestoreDone);
}

} // namespace

void show(const Result &result)
{
    switch (result.kind) {
    case Result::Info:
        ShowInfo(result.message);
        break;
    case Result::Warning:
        ShowWarning(result.message);
        break;
    case Result::Error:
        ShowError(result.message);
        break;
    }
}

void requireMenuRight(Tdm &dm, const QString &menuName, const QString &caption)
{
    if (const QString refusal = menuRefusal(dm, CurrentUser().code, menuName, caption); !refusal.isEmpty())
        throw LtError(refusal);
}

QString backupFolder(const AppSettings &s)
{
    return s.appPath + QStringLiteral("Backup/");
}

QString accountSetFile(const Tdm &dm)
{
    return dm.target().file;
}

QString backupFilter(DbKind kind)
{
    return kind == DbKind::Postgres ? QStringLiteral("翎拓软件网络版账套备份文件 (*.dump)")
                                    : QStringLiteral("翎拓软件账套文件 (*.db)");
}

QString withExtension(const QString &name, DbKind kind)
{
    const QString ext = kind == DbKind::Postgres ? QStringLiteral(".dump") : QStringLiteral(".db");
    return name.endsWith(ext, Qt::CaseInsensitive) ? name : name + ext;
}

Result backup(Tdm &dm, const QString &target, const Progress &progress)
{
    const DbKind kind = dm.target().kind;
    const QString file = withExtension(target, kind);
    if (kind == DbKind::Sqlite)
        return backupSqlite(dm, file);
    if (QFileInfo::exists(file))
        return Result::error(Text::BackupExists);
    try {
        ServerMaintenance::dump(dm.target(), file, progress);
    } catch (const LtError &e) {
        return Result::error(e.message() == Text::BackupExists ? e.message() : Text::BackupFailed + e.message());
    }
    return Result::info(Text::BackupDone);
}

Result restore(Tdm &dm, const QString &source, const Progress &progress)
{
    if (dm.target().kind == DbKind::Sqlite)
        return restoreSqlite(dm, source);
    if (!QFileInfo::exists(source) || QFileInfo(source).isDir())
        return Result::error(Text::RestoreSourceMissing);
    try {
        ServerMaintenance::restore(dm, source, progress);
    } catch (const LtError &e) {
        return Result::error(e.message());
    }
    return Result::info(Text::RestoreDone);
}

Result compact(Tdm &dm, const Progress &progress)
{
    if (progress)
        progress(QStringLiteral("正在整理账套数据，请稍候……"));
    try {
        if (dm.target().kind == DbKind::Postgres) {
            dm.reopen();
            // Outside any transaction, as VACUUM requires; the connection is in autocommit.
            Sql::run(dm.db(), QStringLiteral("VACUUM (ANALYZE)"));
            return Result::info(Text::ServerCompactDone);
        }
        return dm.CompressDB(accountSetFile(dm)) ? Result::info(Text::CompactDone) : Result::error(Text::CompactFailed);
    } catch (const LtError &e) {
        return Result::error(QStringLiteral("失败：") + e.message());
    }
}

int checkAccountSetFile(const QString &file)
{
    const QString name = QStringLiteral("maintenance-check-") + QUuid::createUuid().toString(QUuid::Id128);
    int version = 0;
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            problem = Text::NotAccountSet;
        } else {
            try {
                version = checkAccountSet(db);
            } catch (const LtError &e) {
                problem = e.message();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty())
        throw LtError(problem);
    return version;
}

int checkAccountSet(const QSqlDatabase &db)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    QSet<QString> tables;
    try {
        // A file that is not a database fails on its first read.
        QSqlQuery q = Sql::exec(db, sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")
                                           : QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                            "WHERE table_schema = current_schema()"));
        while (q.next())
            tables.insert(q.value(0).toString().toLower());
    } catch (const DbError &) {
        throw LtError(Text::NotAccountSet);
    }
    if (!tables.contains(QStringLiteral("schemaversion")))
        throw LtError(Text::NotAccountSet);
    if (sqlite) {
        QString verdict;
        try {
            verdict = Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
        } catch (const DbError &e) {
            verdict = e.message();
        }
        if (verdict != QLatin1String("ok"))
            throw LtError(QStringLiteral("文件已损坏（完整性检查未通过：%1）。").arg(verdict));
    }
    int version = 0;
    try {
        version = SchemaUpgrade::storedVersion(db);
    } catch (const DbError &) {
        throw LtError(Text::NotAccountSet);
    }
    if (version < 1)
        throw LtError(Text::NotAccountSet);
    if (version > Schema::Version)
        throw LtError(QStringLiteral("它由更高版本的程序建立（版本 %1），请先升级本程序。").arg(version));
    // Upgrades so far add columns only: every version has every table.
    QStringList missing;
    for (const TableDef &t : Schema::accountSetTables())
        if (!tables.contains(t.name.toLower()))
            missing << t.name;
    if (!missing.isEmpty())
        throw LtError(QStringLiteral("它不是完整的账套文件（缺少数据表 %1）。").arg(missing.join(QStringLiteral("、"))));
    return version;
}

QString exitBackupName(const AppSettings &s, const QDateTime &now)
{
    return backupFolder(s) + now.toString(QStringLiteral("yyyy-MM-dd HH_mm_ss")) + QStringLiteral(".db");
}

bool backupOnExit(Tdm &dm, const AppSettings &s, const QDateTime &now)
{
    if (s.autoBackup != 1 || s.dbType != 326)
        return false;
    if (!backup(dm, exitBackupName(s, now)).ok()) {
        ShowWarning(Text::ExitBackupFailed);
        return false;
    }
    pruneExitBackups(backupFolder(s), s.backupKeep);
    return true;
}

int pruneExitBackups(const QString &folder, int keep)
{
    if (keep <= 0)
        return 0;
    static const QRegularExpression exitName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}_\\d{2}_\\d{2}\\.db$"));
    // The names sort as the times they hold.
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name).filter(exitName);
    int removed = 0;
    for (int i = 0; i + keep < names.size(); ++i)
        if (QFile::remove(QDir(folder).filePath(names.at(i))))
            ++removed;
    return removed;
}

} // namespace Maintenance
