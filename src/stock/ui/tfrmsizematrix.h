#pragma once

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
    // The sheet as an HTML table, as printed.
    QString html() const;

    void btnPrintClick();
    void btnExcelClick();

    QPushButton *btnPrint, *btnExcel, *btnClose;

private:
    Tdm &m_dm;
    QString m_title;
    StockView::MatrixSheet m_sheet;
    QTableWidget *m_table;
};
