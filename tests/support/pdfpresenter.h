#pragma once

// The print preview's export to PDF, as the user would press it in the preview
// window: every report shown while it lives is written to one file.

#include "reportexport.h"
#include "reportprinting.h"

class PdfPresenter : public ReportPresenter
{
public:
    explicit PdfPresenter(const QString &file) : m_file(file) { setReportPresenter(this); }
    ~PdfPresenter() override { setReportPresenter(nullptr); }
    void preview(const ReportEngine &, const PreparedReport &report, const QList<ReportDataset> &data, QWidget *) override
    {
        written = ReportExport::write(ReportExport::Format::Pdf, m_file, report, data, &error);
    }
    void print(const PreparedReport &) override { }
    bool written = false;
    QString error;

private:
    QString m_file;
};
