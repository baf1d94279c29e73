/*
 * Builds template paths under the application folder's Reports/ and copies the delivered templates
 * there when they are missing.
 */
#include "reporttemplates.h"

#include "appsettings.h"
#include "resources.h"

namespace ReportTemplates {

QString folder(const AppSettings &s)
{
    return s.appPath + QStringLiteral("Reports/");
}

QString fileName(const AppSettings &s, TBillType kind, const QString &variant)
{
    const QString base = reportKind(kind).templateName;
    if (base.isEmpty())
        return {};
    // A variant adds an underscore part: base name B with variant V gives Reports/B_V.xml; a kind
    // with no base name gets an empty path.
    return folder(s) + base + (variant.isEmpty() ? QString() : QLatin1Char('_') + variant) + QStringLiteral(".xml");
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
