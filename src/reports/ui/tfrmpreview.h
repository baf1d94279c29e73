#pragma once

#include "reportdataset.h"
#include "reportexport.h"
#include "reportlayout.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QPageLayout;
class QPrintPreviewWidget;

// The report preview: pages as they will print, with print, export, zoom, page
// setup and page navigation.
class TfrmPreview : public QDialog
{
    Q_OBJECT
public:
    TfrmPreview(const ReportEngine &engine, const PreparedReport &report, const QList<ReportDataset> &data,
                QWidget *parent = nullptr);

    int pageCount() const { return int(m_report.pages.size()); }
    int currentPage() const;
    const PreparedReport &report() const { return m_report; }
    QPrintPreviewWidget *previewWidget() const { return m_view; }

    void goToPage(int page);
    void exportTo(ReportExport::Format format);
    void printReport();
    void pageSetup();
    // Lays the report out again on the paper of `layout` (the template's margins stay).
    void applyPageLayout(const QPageLayout &layout);

private:
    void paintPages(QPrinter *printer);
    void updatePrinterPage();
    void updatePageLabel();

    ReportEngine m_engine;
    PreparedReport m_report;
    QList<ReportDataset> m_data;
    QPrinter m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
};
