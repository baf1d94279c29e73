#pragma once

#include "appsettings.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

// Backup, restore and compaction of the open account set, on a SQLite file or
// on the PostgreSQL server, and the backup at exit. Every routine answers with
// the message to show; none of them shows a window.
namespace Maintenance {

// What a maintenance run ended with: the message and how it is shown.
struct Result
{
    enum Kind { Info, Warning, Error };
    Kind kind = Info;
    QString message;
    bool ok() const { return kind == Info; }
    static Result info(const QString &m) { return {Info, m}; }
    static Result warning(const QString &m) { return {Warning, m}; }
    static Result error(const QString &m) { return {Error, m}; }
};
// Shows the result in its message box.
void show(const Result &result);

// Called now and then while a long step runs, with what it is doing; the window
// repaints its busy box there.
using Progress = std::function<void(const QString &stage)>;

namespace Text {
inline const QString BackupDone = QStringLiteral("已成功备份当前账套。");
inline const QString BackupExists = QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。");
inline const QString BackupFailed = QStringLiteral("数据备份失败。");
inline const QString SourceGone = QStringLiteral("源数据文件已经不存在，备份数据失败，请您与开发商联系。");
inline const QString RestoreSourceMissing = QStringLiteral("源文件不存在。");
inline const QString RestoreDone = QStringLiteral("数据恢复成功，请重新启动本软件。");
inline const QString RestoreBusy = QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。");
inline const QString RestoreFailed = QStringLiteral("数据恢复失败：");
// %1: why the file cannot serve (one of the reasons of checkAccountSet).
inline const QString RestoreRefused = QStringLiteral("所选文件不能用来恢复账套：%1\n当前账套的数据没有改动。");
inline const QString NotAccountSet = QStringLiteral("它不是本程序的账套文件。");
inline const QString CompactDone = QStringLiteral("系统维护成功，请重新启动本软件。");
inline const QString ServerCompactDone = QStringLiteral("系统维护成功。");
inline const QString CompactFailed = QStringLiteral("系统维护失败。");
inline const QString CompactAsk = QStringLiteral(
    "警告！在执行账套数据维护前，为了保证您的数据安全，推荐先备份一次数据后再执行此操作，点击【否】按钮执行数据备份，\n"
    "点击【是】按钮放弃备份数据立即执行账套数据维护。");
inline const QString ExitBackupFailed = QStringLiteral("提示：自动备份帐套失败，请手工备份。");
// Asked before a restore. %1: the backup's file name, %2: when it was made, %3: the set.
inline const QString RestoreAsk = QStringLiteral("恢复将用所选备份覆盖当前账套的全部数据，是否继续？\n备份文件：%1（%2）\n当前账套：%3");
inline const QString ServerRestoreAsk = QStringLiteral(
    "恢复将用所选备份覆盖服务器上该账套的全部数据，正在使用该账套的其他站点将被断开连接，是否继续？\n"
    "备份文件：%1（%2）\n当前账套：%3");
// Said at start after a restore that was cut off; %1: the set.
inline const QString RecoveredKept = QStringLiteral("账套“%1”的数据文件在上次恢复时中断，已从保留的副本恢复为恢复前的数据。");
inline const QString RecoveredRestore = QStringLiteral("账套“%1”的数据文件在上次恢复时中断，已用上次选定的备份恢复。");
inline const QString RestoreNotFinished = QStringLiteral("账套“%1”上次的数据恢复没有完成，账套仍是恢复前的数据。");
inline const QString RestoreUnconfirmed = QStringLiteral("账套“%1”上次的数据恢复已完成，但程序未正常结束；账套现在是所选备份的数据。");
// %1: the set, %2: the kept copy that could not be renamed back.
inline const QString RecoveryFailed = QStringLiteral("账套“%1”的数据文件不存在，保留的副本 %2 也不能放回原处，请与开发商联系。");
} // namespace Text

// The operator's page right of a maintenance menu item, checked where the work
// starts and not only by the menu; throws LtError with the refusal, also when
// the rights cannot be read.
void requireMenuRight(Tdm &dm, const QString &menuName, const QString &caption);

// The backup folder, with a trailing "/".
QString backupFolder(const AppSettings &s);
// The file of the open SQLite account set.
QString accountSetFile(const Tdm &dm);

// File type of backups: SQLite account-set files, and pg_dump archives of the network edition.
QString backupFilter(DbKind kind);
// The name the backup is written under: the type's extension is appended when missing.
QString withExtension(const QString &name, DbKind kind);

// A consistent copy of the open account set while other stations may write:
// SQLite writes it with VACUUM INTO under a temporary name beside the target,
// checks it and then gives it the target's name; the server edition writes a
// pg_dump archive the same way. An existing file is never overwritten.
Result backup(Tdm &dm, const QString &target, const Progress &progress = {});

// Replaces the open account set by a backup, checked first: a file that is not
// an account set (or damaged, or of a newer program) is refused and the current
// data stays as it was. On SQLite the checked copy takes the set's name by one
// rename() while the previous file keeps a second name until the restored set
// opened: killed at any moment, the set still has a file (start-up sorts out the rest).
Result restore(Tdm &dm, const QString &source, const Progress &progress = {});

// The question before a restore: which backup (its file name and when it was
// made: the time in a backup at exit's name, else the file's modification time)
// replaces which set.
QString restoreQuestion(const Tdm &dm, const QString &source);

// Compaction: the data module's CompressDB on SQLite, VACUUM (ANALYZE) on the server.
Result compact(Tdm &dm, const Progress &progress = {});

// Opens a SQLite file read-only under its own connection name and checks that it
// is a sound account set this program can open: its integrity, its version and
// its tables. Returns the stored version; throws LtError with the reason.
int checkAccountSetFile(const QString &file);
// The same checks on an open connection (SQLite or PostgreSQL).
int checkAccountSet(const QSqlDatabase &db);

// Name of the backup at exit at `now`: Backup/yyyy-MM-dd HH_mm_ss.db
QString exitBackupName(const AppSettings &s, const QDateTime &now);
// The backup at exit of the embedded edition when AutoBackup is on, through
// backup() above; keeps the newest BackupKeep backups at exit and removes older
// ones. A failure warns "提示：自动备份帐套失败，请手工备份。". Whether one was written.
bool backupOnExit(Tdm &dm, const AppSettings &s, const QDateTime &now = QDateTime::currentDateTime());
// Removes backups at exit (by their name pattern) in `folder` beyond the newest
// `keep`; 0 keeps all. Other files of the folder are never touched. Files removed.
int pruneExitBackups(const QString &folder, int keep);

} // namespace Maintenance
