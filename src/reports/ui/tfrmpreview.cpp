/*
 * Implements the report preview dialog. The constructor builds a toolbar of print, export, zoom,
 * navigation and page-setup actions around a QPrintPreviewWidget. That widget renders into a
 * PDF-format QPrinter sized to the first prepared page. The widget asks for pages through
 * paintRequested, and paintPages answers by painting the whole PreparedReport held in m_report.
 * Page setup writes the chosen paper into the engine's template, prepares the report again, then
 * refreshes the printer paper, the widget and the page label in that order. Printing and exporting
 * work on the current m_report and m_data and do not go through the preview printer.
 */
#include "tfrmpreview.h"

#include "appsettings.h"
#include "reportexpression.h"
#include "reportpainter.h"
#include "userdialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds a text action with `name` as its Qt object name. The tooltip is set only when `tip` is
// non-empty, so an empty one keeps Qt's default of showing the action text.
QAction *toolAction(QToolBar *bar, const char *name, const QString &text, const QString &tip = {})
{
    QAction *a = bar->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        a->setToolTip(tip);
    return a;
}

} // namespace

// Engine, report and datasets are stored by value, so the dialog has its own engine to prepare
// again after page setup. m_printer is constructed before the preview widget that will point at
// it.
TfrmPreview::TfrmPreview(const ReportEngine &engine, const PreparedReport &report, const QList<ReportDataset> &data,
                         QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_report(report)
    , m_data(data)
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("报表预览")
                                          : QStringLiteral("报表预览 - %1").arg(report.title));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(960, 720);

    // The preview never needs a real printer: pages are laid out on PDF paper of the report's size.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    // Full-page mode puts the painter's origin at the paper corner, which matches the zero margins
    // set in updatePrinterPage.
    m_printer.setFullPage(true);
    // The paper comes from the first prepared page. With an empty report the printer keeps
    // QPrinter's default paper.
    updatePrinterPage();

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(toolAction(bar, "actPrint", QStringLiteral("打印"), QStringLiteral("选择打印机并打印")),
            &QAction::triggered, this, &TfrmPreview::printReport);

    auto *exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    // Adds one menu entry per export format. Each action is named actExport_ plus the format's
    // suffix and captures the format by value for exportTo.
    for (ReportExport::Format f : {ReportExport::Format::Xlsx, ReportExport::Format::Pdf, ReportExport::Format::Jpeg,
                                   ReportExport::Format::Png, ReportExport::Format::Csv}) {
        QAction *a = exportMenu->addAction(ReportExport::caption(f));
        a->setObjectName(QStringLiteral("actExport_") + ReportExport::suffix(f));
        connect(a, &QAction::triggered, this, [this, f] { exportTo(f); });
    }
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    // A one-click shortcut to the same PDF export as the menu entry.
    connect(toolAction(bar, "actQuickPdf", QStringLiteral("PDF"), QStringLiteral("快速导出为 PDF 文件")),
            &QAction::triggered, this, [this] { exportTo(ReportExport::Format::Pdf); });
    bar->addSeparator();

    // The widget keeps a pointer to m_printer, a member that lives exactly as long as the dialog.
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("pvReport"));
    // The widget emits paintRequested whenever it needs pages, on first show and after
    // updatePreview. paintPages then draws all of m_report onto the printer it is given.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TfrmPreview::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TfrmPreview::updatePageLabel);

    // The zoom lambdas use m_view as the connection context, so the connections end with the
    // widget.
    connect(toolAction(bar, "actZoomIn", QStringLiteral("放大")), &QAction::triggered, m_view, [this] { m_view->zoomIn(); });
    connect(toolAction(bar, "actZoomOut", QStringLiteral("缩小")), &QAction::triggered, m_view, [this] { m_view->zoomOut(); });
    connect(toolAction(bar, "actFitWidth", QStringLiteral("页宽")), &QAction::triggered, m_view,
            &QPrintPreviewWidget::fitToWidth);
    connect(toolAction(bar, "actFitPage", QStringLiteral("整页")), &QAction::triggered, m_view,
            &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    // Navigation goes through goToPage, which clamps the page. On page 1, "prior" asks for 0 and
    // stays on 1; on the last page, "next" stays put.
    connect(toolAction(bar, "actFirst", QStringLiteral("首页")), &QAction::triggered, this, [this] { goToPage(1); });
    connect(toolAction(bar, "actPrior", QStringLiteral("上一页")), &QAction::triggered, this,
            [this] { goToPage(currentPage() - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    connect(toolAction(bar, "actNext", QStringLiteral("下一页")), &QAction::triggered, this,
            [this] { goToPage(currentPage() + 1); });
    connect(toolAction(bar, "actLast", QStringLiteral("末页")), &QAction::triggered, this,
            [this] { goToPage(pageCount()); });
    bar->addSeparator();
    connect(toolAction(bar, "actPageSetup", QStringLiteral("页面设置")), &QAction::triggered, this,
            &TfrmPreview::pageSetup);
    connect(toolAction(bar, "actClose", QStringLiteral("关闭")), &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    // Starts fitted to width and shows the count for the first page before any navigation signal
    // arrives.
    m_view->fitToWidth();
    updatePageLabel();
}

int TfrmPreview::currentPage() const
{
    return m_view->currentPage();
}

void TfrmPreview::goToPage(int page)
{
    // qMax(1, ...) keeps the upper bound at least 1, so an empty report still gives a valid range.
    // With 5 pages, page 7 becomes 5 and page 0 becomes 1.
    m_view->setCurrentPage(qBound(1, page, qMax(1, pageCount())));
    updatePageLabel();
}

// Paints every page of m_report. A failure is reported in a message box, and the dialog stays
// open.
void TfrmPreview::paintPages(QPrinter *printer)
{
    QString error;
    if (!ReportPainter::paintAll(*printer, m_report, &error))
        ShowError(QStringLiteral("打印失败，调用打印进程出错，错误信息：%1; 请与软件开发商联系。").arg(error));
}

// Sizes the paper exactly to the first page in millimetres, with zero margins and Portrait
// orientation. ExactMatch keeps QPageSize from snapping to a nearby standard size. Only the first
// page's size is used, so later pages are drawn on that same paper.
void TfrmPreview::updatePrinterPage()
{
    if (m_report.pages.isEmpty())
        return;
    m_printer.setPageLayout(QPageLayout(QPageSize(m_report.pages.first().size, QPageSize::Millimeter, QString(),
                                                  QPageSize::ExactMatch),
                                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void TfrmPreview::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("第 %1 / %2 页").arg(currentPage()).arg(pageCount()));
}

void TfrmPreview::exportTo(ReportExport::Format format)
{
    // Exports the prepared pages together with the datasets given at construction, passing the
    // application path from the settings.
    ReportExport::run(format, m_report, m_data, appSettings().appPath);
}

void TfrmPreview::printReport()
{
    // Uses a separate printer rather than m_printer, so the PDF preview setup is untouched while
    // the user picks a device in QPrintDialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(m_report.title);
    QPrintDialog dialog(&printer, this);
    // Limits the selectable range to the report's pages. When the user chooses all pages, fromPage
    // and toPage come back as 0, and paintAll receives them as given.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!ReportPainter::paintAll(printer, m_report, &error, printer.fromPage(), printer.toPage()))
        ShowError(QStringLiteral("打印失败，调用打印进程出错，错误信息：%1; 请与软件开发商联系。").arg(error));
}

void TfrmPreview::pageSetup()
{
    // Edits a throwaway PDF printer seeded with the current preview layout, so cancelling changes
    // nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(m_printer.pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageLayout(printer.pageLayout());
}

// Changes the template's page first, then prepares again, and refreshes the printer, widget and
// label only after that succeeds. On a ReportError the message is shown, and m_report and the
// preview stay as they were.
void TfrmPreview::applyPageLayout(const QPageLayout &layout)
{
    ReportPage &page = m_engine.reportTemplate().page;
    // QPageSize gives the size in its portrait form. A4 chosen as landscape therefore yields width
    // 210, height 297 and landscape true.
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    page.width = size.width();
    // A receipt roll keeps growing with its content.
    if (!page.continuous())
        page.height = size.height();
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    try {
        // prepare runs on the modified template, and its result replaces m_report only on success.
        m_report = m_engine.prepare();
    } catch (const ReportError &e) {
        ShowError(QStringLiteral("打印失败，调用打印进程出错，错误信息：%1; 请与软件开发商联系。").arg(e.message()));
        return;
    }
    updatePrinterPage();
    // updatePreview makes the widget emit paintRequested again, so paintPages draws the new
    // m_report onto the resized paper.
    m_view->updatePreview();
    updatePageLabel();
}
