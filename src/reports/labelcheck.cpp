#include "labelcheck.h"

#include "reportbinding.h"
#include "reportlayout.h"
#include "reporttemplate.h"
#include "reporttemplates.h"

namespace LabelCheck {

QStringList tooLong(const QString &templateFile, const AppSettings &settings, TBillType kind,
                    const ReportDataset &labels)
{
    // Laid out as it prints, so that a barcode in any box of a redesigned template counts.
    ReportEngine engine(ReportTemplate::load(templateFile, ReportTemplates::folder(settings)));
    const ReportData data = ReportBinding::bindDatasets(kind, labels, labels);
    ReportBinding::apply(engine, data, ReportBinding::variables(settings, data, {}, {}), settings);
    return engine.prepare().tooLongBarcodes();
}

QStringList tooLong(const AppSettings &settings, TBillType kind, const ReportDataset &labels)
{
    return tooLong(ReportTemplates::fileName(settings, kind), settings, kind, labels);
}

} // namespace LabelCheck
