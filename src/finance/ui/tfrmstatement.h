#pragma once

#include "ledgers.h"
#include "tfrmbasequerymanager.h"

class LtGrid;
class PickerComboBox;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

// The statement of open items with one side's partners (对账单), with the aging of
// each partner's open amount on its own tab and the per-partner statement print.
class TfrmStatementPage : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    void RefreshRecord() override;
    void ViewRecord() override;
    void PrintRecord() override;
    // Export of the tab shown: the statement or the aging.
    void ToExcel(LtGrid *grid, const QString &sheetName) override;

    Ledgers::Filter filter() const;
    Ledgers::Side side() const { return m_side; }

    // The aging on the end date, with the partner and employee filters.
    void RefreshAging();
    void btnAgingPrintClick();
    void btnAgingExcelClick();
    // The chosen partner's statement for the period, to preview, print or save as PDF.
    void btnUnitStatementClick();

    QCheckBox *btnUnit, *btnMan, *btnState;
    PickerComboBox *cbbUnit, *cbbMan;
    QComboBox *cbbState;
    QPushButton *btnUnitStatement;
    QTabWidget *pgMain;
    LtGrid *DBGridAging;
    QToolButton *btnAgingPrint, *btnAgingExcel;

protected:
    TfrmStatementPage(Tdm &dm, Ledgers::Side side, QWidget *parent);
    void FormClose() override;

private:
    QString agingLayoutKey() const;
    Ledgers::Side m_side;
};

class TfrmYsGetCount : public TfrmStatementPage
{
    Q_OBJECT
public:
    explicit TfrmYsGetCount(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmYfPayCount : public TfrmStatementPage
{
    Q_OBJECT
public:
    explicit TfrmYfPayCount(Tdm &dm, QWidget *parent = nullptr);
};
