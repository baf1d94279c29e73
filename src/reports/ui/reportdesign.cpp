/*
 * Opens the report designer on a kind's template after checking the design right, or hands the
 * context to an installed opener instead. context gathers the template paths, the output's
 * datasets and variables, and a preview callback that binds them into a fresh engine.
 */
#include "reportdesign.h"

#include "accessrights.h"
#include "appsettings.h"
#include "reportlayout.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "resources.h"
#include "tfrmreportdesigner.h"
#include "userdialogs.h"

#include <QFileInfo>

namespace ReportDesign {

namespace {
Opener &opener()
{
    // One opener for the whole process; it stays empty until setOpener installs one.
    static Opener o;
    return o;
}
} // namespace

DesignContext context(const AppSettings &settings, TBillType kind, const ReportData &data,
                      const QList<ReportVariable> &variables)
{
    DesignContext c;
    c.fileName = ReportTemplates::fileName(settings, kind);
    c.imageRoot = ReportTemplates::folder(settings);
    const QString delivered
        = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(kind).templateName));
    // The delivered path is kept only when that resource file exists; otherwise it stays empty.
    if (QFileInfo::exists(delivered))
        c.deliveredFile = delivered;
    c.datasets = {data.main, data.detail};
    if (data.blank)
        c.datasets << *data.blank;
    c.variables = variables;
    // settings is captured by reference and must outlive the context, while data and variables are
    // captured by value; the preview passes the lines before the header, the order the exports
    // expect.
    c.preview = [&settings, data, variables](const ReportTemplate &t, QWidget *parent) {
        ReportEngine engine(t);
        ReportBinding::apply(engine, data, variables, settings);
        const PreparedReport report = engine.prepare();
        reportPresenter().preview(engine, report, {data.detail, data.main}, parent);
    };
    return c;
}

bool open(Tdm *dm, const AppSettings &settings, TBillType kind, const ReportData &data,
          const QList<ReportVariable> &variables, QWidget *parent)
{
    if (!dm) {
        ShowWarning(AccessRights::controlRefusal());
        return false;
    }
    if (!AccessRights::mayUse(*dm, RightsPage, RightsControl))
        return false;
    const DesignContext c = context(settings, kind, data, variables);
    if (opener()) {
        opener()(c, parent);
        return true;
    }
    TfrmReportDesigner designer(c, parent);
    // Returns true even when the template fails to load and the window is never shown.
    if (designer.loaded())
        designer.exec();
    return true;
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace ReportDesign
