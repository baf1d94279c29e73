#include "reporttemplates.h"

#include "appsettings.h"
#include "resources.h"

namespace ReportTemplates {

QString folder(const AppSettings &s)
{
    return s.appPath + QStringLiteral("Reports/");
}

QString fileName(const AppSettings &s, TBillType kind)
{
    const QString base = reportKind(kind).templateName;
    return base.isEmpty() ? QString() : folder(s) + base + QStringLiteral(".xml");
}

int installMissing(const AppSettings &s, QString *error)
{
    return installMissing(Resources::path(QStringLiteral("Reports")), folder(s), error);
}

int installMissing(const QString &fromDir, const QString &toDir, QString *error)
{
    return Resources::copyMissing(fromDir, toDir,
        { QStringLiteral("*.xml"), QStringLiteral("README"), QStringLiteral("*.png"), QStringLiteral("*.jpg") },
        QStringLiteral("报表模版"), error);
}

} // namespace ReportTemplates
