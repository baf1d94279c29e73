#pragma once

// Keeps what the print service's output dialog would preview: the report's text
// and the rows of its first dataset.

#include "reportprinting.h"

class KeptPresenter : public ReportPresenter
{
public:
    KeptPresenter() { setReportPresenter(this); }
    ~KeptPresenter() override { setReportPresenter(nullptr); }
    void preview(const ReportEngine &, const PreparedReport &report, const QList<ReportDataset> &data, QWidget *) override
    {
        text = report.plainText();
        rows = data.isEmpty() ? -1 : data.first().rowCount();
    }
    void print(const PreparedReport &) override { }
    QString text;
    int rows = -1;
};
