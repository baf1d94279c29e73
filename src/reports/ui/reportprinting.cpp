/*
 * Provides the presenter that shows previews and prints, with a replaceable instance, and sends
 * prepared pages to the system's default printer.
 */
#include "reportprinting.h"

#include "reportexpression.h"
#include "reportpainter.h"
#include "tfrmpreview.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {
ReportPresenter *installed = nullptr;
}

void QtReportPresenter::preview(const ReportEngine &engine, const PreparedReport &report,
                                const QList<ReportDataset> &data, QWidget *parent)
{
    TfrmPreview preview(engine, report, data, parent);
    preview.exec();
}

void QtReportPresenter::print(const PreparedReport &report)
{
    ReportPrinting::printToDefaultPrinter(report);
}

ReportPresenter &reportPresenter()
{
    static QtReportPresenter qt;
    // An installed presenter is not owned here; passing nullptr to setReportPresenter returns to
    // the built-in one.
    return installed ? *installed : qt;
}

void setReportPresenter(ReportPresenter *presenter)
{
    installed = presenter;
}

namespace ReportPrinting {

void printToDefaultPrinter(const PreparedReport &report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer, or when painting fails, a ReportError is thrown with the reason
    // instead of a status being returned.
    if (info.isNull())
        throw ReportError(QStringLiteral("系统中没有默认打印机"));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    QString error;
    if (!ReportPainter::paintAll(printer, report, &error))
        throw ReportError(error);
}

} // namespace ReportPrinting
