#include "importtemplates.h"

#include "appsettings.h"
#include "resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ImportTemplates {

QString folder(const AppSettings &s)
{
    return s.appPath + QStringLiteral("Excel/");
}

int installMissing(const AppSettings &s, QString *error)
{
    return installMissing(Resources::path(QStringLiteral("Excel")), folder(s), error);
}

int installMissing(const QString &fromDir, const QString &toDir, QString *error)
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
    const QStringList files = from.entryList({ QStringLiteral("*.xlsx"), QStringLiteral("*.xls") }, QDir::Files);
    for (const QString &name : files) {
        const QString target = QDir(toDir).filePath(name);
        // A broken link still counts as the user's file.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (QFile::copy(from.filePath(name), target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        } else {
            failed << name;
        }
    }
    if (!failed.isEmpty() && error)
        *error = QStringLiteral("无法复制导入模版：%1").arg(failed.join(QStringLiteral("、")));
    return copied;
}

} // namespace ImportTemplates
