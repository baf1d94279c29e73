#include "tfrmsizematrix.h"

#include "listexport.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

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
{
    setObjectName(QStringLiteral("frmSizeMatrix"));
    m_title = QStringLiteral("尺码横排库存：%1 %2").arg(spCode, spName.trimmed());
    setWindowTitle(m_title);
    m_sheet = StockView::sheetOf(dm, StockView::sizeMatrices(dm, spCode, stockId, dm.settings().noShow0 == 1));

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
        const bool totalRow = row.value(1).toString() == QStringLiteral("合计");
        for (int c = 0; c < row.size(); ++c) {
            auto *item = new QTableWidgetItem(cellText(row.at(c), masks));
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
    resize(qMin(1000, 120 + m_table->horizontalHeader()->length()), 420);

    connect(btnPrint, &QPushButton::clicked, this, &TfrmSizeMatrix::btnPrintClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmSizeMatrix::btnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmSizeMatrix::html() const
{
    const DisplayMasks masks = DisplayMasks::of(m_dm.settings());
    QString out = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>").arg(m_title.toHtmlEscaped());
    for (const QString &c : m_sheet.columns)
        out += QStringLiteral("<th>%1</th>").arg(c.toHtmlEscaped());
    out += QStringLiteral("</tr>");
    for (const QVariantList &row : m_sheet.rows) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < row.size(); ++c)
            out += QStringLiteral("<td%1>%2</td>")
                       .arg(c >= 2 ? QStringLiteral(" align=\"right\"") : QString(), cellText(row.at(c), masks).toHtmlEscaped());
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

void TfrmSizeMatrix::btnPrintClick()
{
    if (m_sheet.rows.isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        QTextDocument doc;
        doc.setHtml(html());
        doc.print(p);
    });
    preview.exec();
}

void TfrmSizeMatrix::btnExcelClick()
{
    GridColumns columns;
    for (int c = 0; c < m_sheet.columns.size(); ++c)
        columns << GridColumn(QStringLiteral("c%1").arg(c), m_sheet.columns.at(c), c >= 2 ? ColumnKind::Count : ColumnKind::Text);
    const auto write = [&](const QString &file) {
        int next = 0;
        QString error;
        const bool ok = XlsxExport::write(file, XlsxExport::sheetName(QStringLiteral("尺码横排")), columns,
            DisplayMasks::of(m_dm.settings()),
            [&](QVariantList &row) {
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
    ExcelExport::run(!m_sheet.rows.isEmpty(), write,
        [](const QString &file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); },
        ExcelExport::suggestedName(m_dm.settings().appPath + QStringLiteral("/Excel"), m_title, QDate::currentDate()));
}
