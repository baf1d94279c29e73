#pragma once

#include "reportdataset.h"
#include "stockview.h"

#include <QDialog>

class QTableWidget;
class QPushButton;
class Tdm;

// 尺码横排: one style's stock as a colour × size table per warehouse, with row and
// column totals; printed and exported as one sheet.
class TfrmSizeMatrix : public QDialog
{
    Q_OBJECT
public:
    TfrmSizeMatrix(Tdm &dm, const QString &spCode, const QString &spName, int stockId, QWidget *parent = nullptr);

    const StockView::MatrixSheet &sheet() const { return m_sheet; }
    QTableWidget *table() const { return m_table; }
    // What the printed report reads (warns and returns false when there is nothing).
    bool reportDatasets(ReportDataset &main, ReportDataset &detail) const;

    void btnPrintClick();
    void btnExcelClick();

    QPushButton *btnPrint, *btnExcel, *btnClose;

private:
    Tdm &m_dm;
    QString m_spCode, m_spName;
    QString m_title;
    QList<StockView::SizeMatrix> m_matrices;
    StockView::MatrixSheet m_sheet;
    QTableWidget *m_table;
};
