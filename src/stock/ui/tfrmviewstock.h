#pragma once

#include "stockview.h"
#include "tfrmbasequerymanager.h"

class LtGrid;
class ReportDataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "查看商品库存": the styles with their total stock beside the goods class tree, and
// below them the selected style's stock rows with average cost and stock value.
// Also the two repair runs of the stock table and the style as a colour × size table.
class TfrmViewStock : public TfrmBaseQueryManager
{
    Q_OBJECT
public:
    explicit TfrmViewStock(Tdm &dm, QWidget *parent = nullptr);

    void RefreshRecord() override;
    void PrintRecord() override;
    // Prints one of the three stock reports (btStockViewSum, btStockViewGroup, btStockViewDetail).
    void printReport(int kind);
    // What a stock report prints: false, after any message, when there is nothing.
    bool reportDatasets(int kind, ReportDataset &main, ReportDataset &detail);

    void btnSearchClick();
    void btnReCountStockClick();
    void btnReCountCostClick();
    void btnSizeViewClick();
    // Refills the lower grid for the current style.
    void refreshRows();

    // The filter the page's inputs give.
    StockView::Filter filter() const;

    QTreeWidget *tvClass;
    QComboBox *cbxField;
    QLineEdit *edtSearch;
    QCheckBox *chkExact;
    QPushButton *btnSearch;
    QComboBox *cbxStock;
    LtGrid *DBGrid2;
    QToolButton *btnReCountStock, *btnReCountCost, *btnSizeView;

protected:
    void loadList() override;
    void FormClose() override;

private:
    int chosenStock() const;
    bool m_rowsLayoutRestored = false;
};
