/*
 * Finds the folder of files shipped with the program and copies missing ones into a user folder.
 * dir() tries the LTSALE_SHARE variable, then an installed share/ltsale recognised by its
 * SysSet.defaults file, then the compile-time LTSALE_SOURCE_SHARE path, which is not checked.
 * path() appends a relative name to whichever of these wins.
 */
#include "resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Resources {

QString dir()
{
    const QString env = qEnvironmentVariable("LTSALE_SHARE");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // applicationDirPath() needs a running application object; without one the installed location
    // is skipped.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ltsale");
        if (QFileInfo::exists(installed + QStringLiteral("/SysSet.defaults")))
            return QDir(installed).absolutePath();
    }
    return QStringLiteral(LTSALE_SOURCE_SHARE);
}

QString path(const QString &relative)
{
    return dir() + QLatin1Char('/') + relative;
}

int copyMissing(
    const QString &fromDir, const QString &toDir, const QStringList &patterns, const QString &what, QString *error)
{
    const QDir from(fromDir);
    if (!from.exists())
        return 0;
    if (!QDir().mkpath(toDir)) {
        if (error)
            *error = QStringLiteral("无法建立目录：%1").arg(toDir);
        return 0;
    }
    int copied = 0;
    QStringList failed;
    for (const QString &name : from.entryList(patterns, QDir::Files)) {
        const QString target = QDir(toDir).filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (QFile::copy(from.filePath(name), target)) {
            // Each copy gets owner read-write and read for others, whatever the source's mode, so
            // templates from a read-only install become editable.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        } else {
            failed << name;
        }
    }
    if (!failed.isEmpty() && error)
        *error = QStringLiteral("无法复制%1：%2").arg(what, failed.join(QStringLiteral("、")));
    return copied;
}

} // namespace Resources
