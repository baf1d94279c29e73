#include "resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Resources {

QString dir()
{
    const QString env = qEnvironmentVariable("LTSALE_SHARE");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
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

} // namespace Resources
