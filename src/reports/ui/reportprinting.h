#pragma once

#include "reportdataset.h"
#include "reportlayout.h"

#include <QList>

class QWidget;

// How the output dialog shows and prints a report. The program uses the preview
// window and the system's default printer; tests put a recorder in their place.
class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;
    // Shows the preview window modally. `data` is what its exports write.
    virtual void preview(const ReportEngine &engine, const PreparedReport &report, const QList<ReportDataset> &data,
                         QWidget *parent) = 0;
    // Sends the pages to the default printer; throws ReportError when it cannot.
    virtual void print(const PreparedReport &report) = 0;
};

class QtReportPresenter : public ReportPresenter
{
public:
    void preview(const ReportEngine &engine, const PreparedReport &report, const QList<ReportDataset> &data,
                 QWidget *parent) override;
    void print(const PreparedReport &report) override;
};

ReportPresenter &reportPresenter();
// Installs a presenter (not owned); nullptr restores the Qt one.
void setReportPresenter(ReportPresenter *presenter);

namespace ReportPrinting {
// Through CUPS to the system's default printer, without asking; throws ReportError.
void printToDefaultPrinter(const PreparedReport &report);
} // namespace ReportPrinting
