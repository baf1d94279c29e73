#pragma once

#include "appsettings.h"

#include <QDateTime>
#include <QString>

class Tdm;

// The start-up sequence up to the login, and the backup at exit.
namespace Startup {

// Home folder: the --home option, else LTSALE_HOME, else the executable's folder
// when writable (portable install), else ~/.local/share/ltsale.
QString resolveHome(const QString &option, const QString &exeDir);

// Sets appPath (with its trailing "/") and creates data, Backup, GridDB, Reports and Excel.
void prepareHome(AppSettings &s, const QString &home);

// DBType and MultiDB from SysSet.ini, which is not created here.
void readKind(AppSettings &s);

// Creates the data module for the chosen account set and connects it.
// Throws LtError with the message to show; the caller ends the program.
void openAccountSet(Tdm &dm, AppSettings &s);

// Backup file name for a close at `now`: Backup/yyyy-MM-dd hh_mm_ss.db
QString backupFileName(const AppSettings &s, const QDateTime &now);

// Runs when the main window is asked to close: with AutoBackup on the
// embedded edition the account set is copied to Backup/ by the same routine as
// the manual backup, and only the newest BackupKeep of these copies are kept;
// a failure warns "提示：自动备份帐套失败，请手工备份。". Returns whether a backup was written.
bool backupOnExit(Tdm &dm, const AppSettings &s, const QDateTime &now = QDateTime::currentDateTime());

} // namespace Startup
