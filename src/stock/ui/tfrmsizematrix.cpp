/*
 * Shows one style's stock as colour × size tables per warehouse. The constructor computes the
 * matrices and the flat sheet once and fills a read-only table from the sheet. Printing rebuilds
 * the data from the matrices as 14-slot blocks through StockView::matrixReport, while export
 * writes the sheet's rows as they are. Both read the members set in the constructor, so the dialog
 * shows a snapshot and does not refresh.
 */
#include "tfrmsizematrix.h"

#include "listexport.h"
#include "reportbinding.h"
#include "tfrmreport.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Invalid or null values, the blank cells of sheetOf, give empty text; Money is formatted like a
// count column with the display masks; anything else uses its string form.
QString cellText(const QVariant &v, const DisplayMasks &masks)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<Money>())
        return GridValues::display(GridColumn(QString(), QString(), ColumnKind::Count), v.value<Money>().toSql(), masks);
    return v.toString();
}

} // namespace

TfrmSizeMatrix::TfrmSizeMatrix(Tdm &dm, const QString &spCode, const QString &spName, int stockId, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_spCode(spCode)
    , m_spName(spName)
{
    setObjectName(QStringLiteral("frmSizeMatrix"));
    m_title = QStringLiteral("尺码横排库存：%1 %2").arg(spCode, spName.trimmed());
    setWindowTitle(m_title);
    // The zero filter follows the noShow0 setting being exactly 1.
    m_matrices = StockView::sizeMatrices(dm, spCode, stockId, dm.settings().noShow0 == 1);
    m_sheet = StockView::sheetOf(dm, m_matrices);

    const DisplayMasks masks = DisplayMasks::of(dm.settings());
    m_table = new QTableWidget(int(m_sheet.rows.size()), int(m_sheet.columns.size()), this);
    m_table->setObjectName(QStringLiteral("sgMatrix"));
    m_table->setHorizontalHeaderLabels(m_sheet.columns);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    const int last = int(m_sheet.columns.size()) - 1;
    for (int r = 0; r < m_sheet.rows.size(); ++r) {
        const QVariantList &row = m_sheet.rows.at(r);
        // Total rows are found by the same 合计 text that sheetOf writes into the colour column.
        const bool totalRow = row.value(1).toString() == QStringLiteral("合计");
        for (int c = 0; c < row.size(); ++c) {
            auto *item = new QTableWidgetItem(cellText(row.at(c), masks));
            // Columns from index 2 onward, the sizes and the total, are right-aligned; warehouse
            // and colour are left-aligned.
            item->setTextAlignment(c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            if (totalRow || c == last) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(242, 240, 222));
            }
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    // Size and total columns get at least 56 pixels, so narrow sizes stay readable.
    for (int c = 2; c < m_sheet.columns.size(); ++c)
        m_table->setColumnWidth(c, qMax(m_table->columnWidth(c), 56));

    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnExcel = new QPushButton(QStringLiteral("导出"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    auto *hint = new QLabel(m_sheet.rows.isEmpty() ? QStringLiteral("该款式没有库存记录。")
                                                   : QStringLiteral("颜色为行、尺码为列，按仓库分组。"), this);
    buttons->addWidget(hint, 1);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExcel);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    // The width fits the header length plus 120 pixels for margins, capped at 1000.
    resize(qMin(1000, 120 + m_table->horizontalHeader()->length()), 420);

    connect(btnPrint, &QPushButton::clicked, this, &TfrmSizeMatrix::btnPrintClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmSizeMatrix::btnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmSizeMatrix::reportDatasets(ReportDataset &main, ReportDataset &detail) const
{
    // An empty sheet gives a warning and false, and btnPrintClick then stops without opening the
    // report.
    if (m_sheet.rows.isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return false;
    }
    // The report data comes from the matrices, not the sheet, so each warehouse is split into
    // blocks of up to 14 sizes.
    const StockView::MatrixReport r = StockView::matrixReport(m_matrices, m_spCode, m_spName);
    main = ReportDataset(ReportBinding::MainName, r.mainColumns);
    for (const QVariantList &row : r.mainRows)
        main.appendRow(row);
    detail = ReportDataset(ReportBinding::DetailName, r.detailColumns);
    for (const QVariantList &row : r.detailRows)
        detail.appendRow(row);
    return true;
}

void TfrmSizeMatrix::btnPrintClick()
{
    ReportDataset main, detail;
    if (!reportDatasets(main, detail))
        return;
    TfrmReport report(m_dm, this);
    report.ShowReport(btStockSizeMatrix, main, detail);
}

void TfrmSizeMatrix::btnExcelClick()
{
    GridColumns columns;
    // Export columns are named c0, c1 and so on, with count formatting from index 2 onward,
    // matching the sheet's layout.
    for (int c = 0; c < m_sheet.columns.size(); ++c)
        columns << GridColumn(QStringLiteral("c%1").arg(c), m_sheet.columns.at(c), c >= 2 ? ColumnKind::Count : ColumnKind::Text);
    const auto write = [&](const QString &file) {
        int next = 0;
        QString error;
        const bool ok = XlsxExport::write(file, XlsxExport::sheetName(QStringLiteral("尺码横排")), columns,
            DisplayMasks::of(m_dm.settings()),
            [&](QVariantList &row) {
                // The row callback returns false past the last row to end the export; Money values
                // go out as doubles and all other values unchanged.
                if (next >= m_sheet.rows.size())
                    return false;
                row.clear();
                for (const QVariant &v : m_sheet.rows.at(next++))
                    row << (v.userType() == qMetaTypeId<Money>() ? QVariant(v.value<Money>().toDouble()) : v);
                return true;
            },
            {}, &error);
        return ok;
    };
    // Whether the sheet has rows is passed first. The opener lambda opens a given file with the
    // system's default application, and the suggested name is built from the Excel folder under
    // the application path, the window title and today's date.
    ExcelExport::run(!m_sheet.rows.isEmpty(), write,
        [](const QString &file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); },
        ExcelExport::suggestedName(m_dm.settings().appPath + QStringLiteral("/Excel"), m_title, QDate::currentDate()));
}
