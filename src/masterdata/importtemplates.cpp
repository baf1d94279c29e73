/*
 * Gives the home folder's Excel/ directory for import workbooks and copies the delivered .xlsx and
 * .xls files into it through Resources::copyMissing.
 */
#include "importtemplates.h"

#include "appsettings.h"
#include "resources.h"

namespace ImportTemplates {

QString folder(const AppSettings &s)
{
    // appPath is joined without a separator, so it must already end in one.
    return s.appPath + QStringLiteral("Excel/");
}

int installMissing(const AppSettings &s, QString *error)
{
    return installMissing(Resources::path(QStringLiteral("Excel")), folder(s), error);
}

int installMissing(const QString &fromDir, const QString &toDir, QString *error)
{
    return Resources::copyMissing(
        fromDir, toDir, { QStringLiteral("*.xlsx"), QStringLiteral("*.xls") }, QStringLiteral("导入模版"), error);
}

} // namespace ImportTemplates
