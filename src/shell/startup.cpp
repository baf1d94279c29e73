/*
 * Runs the start-up steps on an AppSettings: choosing the home folder, creating its subfolders and
 * setting appPath, reading the database kind and server settings from SysSet.ini, then opening the
 * account set. The exit backup and its file name are handed straight to Maintenance.
 */
#include "startup.h"

#include "accountsets.h"
#include "inifile.h"
#include "lterror.h"
#include "maintenance.h"
#include "resources.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Startup {

// The first non-blank source wins, trimmed and made absolute, so an option of " /tmp/lt " gives
// "/tmp/lt". The executable's folder is used only when it is a writable directory that already
// holds data.
QString resolveHome(const QString &option, const QString &exeDir)
{
    if (!option.trimmed().isEmpty())
        return QDir(option.trimmed()).absolutePath();
    const QString env = qEnvironmentVariable("LTSALE_HOME");
    if (!env.trimmed().isEmpty())
        return QDir(env.trimmed()).absolutePath();
    const QFileInfo exe(exeDir);
    if (!exeDir.isEmpty() && exe.isDir() && exe.isWritable() && QFileInfo::exists(exeDir + QStringLiteral("/data")))
        return QDir(exeDir).absolutePath();
    return QDir::homePath() + QStringLiteral("/.local/share/ltsale");
}

void prepareHome(AppSettings &s, const QString &home)
{
    // A trailing slash is added, so "/home/u/lt" becomes "/home/u/lt/", and subfolder paths are
    // built by plain appending.
    QString path = QDir(home).absolutePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    s.appPath = path;
    // mkpath also succeeds for folders that already exist; on the first failure it throws, and the
    // later folders are not created.
    for (const char *sub : {"data", "Backup", "GridDB", "Reports", "Excel"}) {
        if (!QDir().mkpath(path + QString::fromLatin1(sub)))
            throw LtError(QStringLiteral("无法建立程序目录：%1").arg(path + QString::fromLatin1(sub)));
    }
}

void readKind(AppSettings &s)
{
    IniFile ini;
    ini.load(s.sysSetPath());
    SysSet::readKind(ini, s.multiDB, s.dbType);
    // The server settings are needed before the data module reads the rest.
    s.serverIP = ini.readString(QStringLiteral("Servercfg"), QStringLiteral("ServerIP"), s.serverIP);
    s.serverPort = ini.readInteger(QStringLiteral("Servercfg"), QStringLiteral("ServerPort"), s.serverPort);
    s.loginNetName = ini.readString(QStringLiteral("Servercfg"), QStringLiteral("LoginNetName"), s.loginNetName);
    // Unlike the other server fields, a missing PWD key gives an empty password rather than
    // keeping the current one.
    s.serverPassword = ini.readString(QStringLiteral("Servercfg"), QStringLiteral("PWD"));
    SysSet::readSecrets(ini, IniFile(Resources::path(QStringLiteral("SysSet.defaults"))), s);
    // When a server password is known and the file is open to group or others, it is narrowed to
    // owner read and write.
    const auto open = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (!s.serverPassword.isEmpty() && (QFile::permissions(s.sysSetPath()) & open))
        QFile::setPermissions(s.sysSetPath(), QFile::ReadOwner | QFile::WriteOwner);
}

void openAccountSet(Tdm &dm, AppSettings &s)
{
    // Only for dbType 326 are the local data files checked and completed before the data module is
    // created.
    if (s.dbType == 326) {
        AccountSets::ensureLocalFiles(s);
    }
    dm.DataModuleCreate();
}

QString backupFileName(const AppSettings &s, const QDateTime &now)
{
    return Maintenance::exitBackupName(s, now);
}

bool backupOnExit(Tdm &dm, const AppSettings &s, const QDateTime &now)
{
    return Maintenance::backupOnExit(dm, s, now);
}

} // namespace Startup
