#include "maintenance.h"
#include "filesafety.h"
#include "menuright.h"
#include "scratchfiles.h"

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
#include <QThread>
#include <QUuid>

#include <cstdio>

namespace Maintenance {

namespace {

// Backups at exit: "yyyy-MM-dd HH_mm_ss.db", names that sort as the times they hold.
const QRegularExpression &exitBackupPattern()
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}_\\d{2}_\\d{2}\\.db$"));
    return name;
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

// Lets a test kill a restore or backup between two of its steps: with
// LTSALE_TEST_STOP_AT=<step> the run says where it is and waits there.
void stopHereForTest(const char *step)
{
    static const QByteArray at = qgetenv("LTSALE_TEST_STOP_AT");
    if (at.isEmpty() || at != step)
        return;
    std::fprintf(stdout, "stopped at %s\n", step);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

Result backupSqlite(const Tdm &dm, const QString &target)
{
    const QString source = accountSetFile(dm);
    if (!QFileInfo::exists(source))
        return Result::error(Text::SourceGone);
    if (QFileInfo::exists(target))
        return Result::error(Text::BackupExists);
    // Written beside the target, so that the finished copy only changes its name.
    const QString tmp = ScratchFiles::partName(target);
    try {
        // On a connection of its own: a list page may hold a statement open on the
        // data module's, and VACUUM refuses to run beside one. One read transaction:
        // the copy holds what was committed when it began, whatever others write meanwhile.
        ScopedConnection c(ConnectionTarget::sqlite(source));
        Sql::exec(c.db(), QStringLiteral("VACUUM INTO ?"), {tmp});
        c.release();
        checkAccountSetFile(tmp);
        if (!FileSafety::syncFile(tmp))
            throw LtError(QStringLiteral("不能写入备份文件。"));
    } catch (const LtError &e) {
        removeWithSidecars(tmp);
        return Result::error(Text::BackupFailed + e.message());
    }
    stopHereForTest("backup-written");
    if (!FileSafety::renameNew(tmp, target)) {
        removeWithSidecars(tmp);
        return Result::error(Text::BackupExists);
    }
    QFile::remove(tmp + QStringLiteral("-shm"));
    QFile::remove(tmp + QStringLiteral("-wal"));
    return Result::info(Text::BackupDone);
}

// At no moment is the set without its file: the previous one gets a second name
// first, then one rename() puts the checked copy in its place. Start-up knows
// these names (ScratchFiles) and sorts out whatever a kill left.
Result restoreSqlite(Tdm &dm, const QString &source)
{
    if (!QFileInfo::exists(source) || QFileInfo(source).isDir())
        return Result::error(Text::RestoreSourceMissing);
    const ConnectionTarget target = dm.target();
    const QString current = target.file;
    // In the data folder, so that putting it in place is a rename on one file system.
    const QString incoming = ScratchFiles::restoreName(current);
    const QString previous = ScratchFiles::keptName(current);
    auto reopen = [&dm] {
        try {
            dm.reopen();
        } catch (const LtError &) {
        }
    };

    if (!FileSafety::copyFile(source, incoming)) {
        removeWithSidecars(incoming);
        return Result::error(Text::RestoreFailed + QStringLiteral("不能复制所选文件。"));
    }
    try {
        checkAccountSetFile(incoming);
    } catch (const LtError &e) {
        removeWithSidecars(incoming);
        return Result::error(Text::RestoreRefused.arg(e.message()));
    }
    QFile::remove(incoming + QStringLiteral("-wal"));
    QFile::remove(incoming + QStringLiteral("-shm"));
    stopHereForTest("restore-copied");

    dm.close();
    if (!takeOverFile(current)) {
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreBusy);
    }
    removeWithSidecars(previous);
    if (!FileSafety::keepAs(current, previous)) {
        QFile::remove(previous);
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreFailed + QStringLiteral("不能保留当前账套的数据文件。"));
    }
    stopHereForTest("restore-kept");
    // The log of the old file must not be read into the new one.
    QFile::remove(current + QStringLiteral("-wal"));
    QFile::remove(current + QStringLiteral("-shm"));
    if (!FileSafety::replace(incoming, current)) {
        QFile::remove(previous);
        removeWithSidecars(incoming);
        reopen();
        return Result::error(Text::RestoreBusy);
    }
    stopHereForTest("restore-swapped");
    try {
        dm.connectTo(target);
    } catch (const LtError &e) {
        // The restored file does not open here: the previous data goes back in place,
        // again by one rename, without the log the failed open may have begun.
        dm.close();
        QFile::remove(current + QStringLiteral("-wal"));
        QFile::remove(current + QStringLiteral("-shm"));
        FileSafety::replace(previous, current);
        reopen();
        return Result::error(Text::RestoreFailed + e.message());
    }
    stopHereForTest("restore-opened");
    QFile::remove(previous);
    FileSafety::syncFolder(QFileInfo(current).absolutePath());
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

QString restoreQuestion(const Tdm &dm, const QString &source)
{
    const QFileInfo file(source);
    QDateTime made;
    if (exitBackupPattern().match(file.fileName()).hasMatch())
        made = QDateTime::fromString(file.completeBaseName(), QStringLiteral("yyyy-MM-dd HH_mm_ss"));
    if (!made.isValid())
        made = file.lastModified();
    const ConnectionTarget &target = dm.target();
    const bool server = target.kind == DbKind::Postgres;
    return (server ? Text::ServerRestoreAsk : Text::RestoreAsk)
        .arg(file.fileName(), made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             server ? target.database : QFileInfo(target.file).completeBaseName());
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
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name).filter(exitBackupPattern());
    int removed = 0;
    for (int i = 0; i + keep < names.size(); ++i)
        if (QFile::remove(QDir(folder).filePath(names.at(i))))
            ++removed;
    return removed;
}

} // namespace Maintenance
