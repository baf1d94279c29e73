#pragma once

#include "salesreports.h"
#include "tfrmsalesreport.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;

// The day, month and year sales reports: one page, configured by its grouping.
// Filters by customer, handler, goods, colour, size and audit state; issues or
// returns; the figures also as a bar or line chart.
class TfrmSalePeriod : public TfrmSalesReport
{
    Q_OBJECT
public:
    TfrmSalePeriod(Tdm &dm, SalesReports::Grouping grouping, QWidget *parent = nullptr);

    SalesReports::Filter filter() const;
    // A period of the list sets the two dates; the report runs on "生成报表".
    void choosePeriod(const QString &name);

    QCheckBox *chkUnit, *chkMan, *chkCode, *chkName, *chkKg, *chkColor, *chkSize, *chkState;
    QComboBox *cbxUnit, *cbxMan, *cbxCode, *cbxName, *cbxKg, *cbxColor, *cbxSize, *cbxState;
    QToolButton *btnSelectUnit, *btnSelectMan, *btnSelectSp, *btnSelectSpName, *btnSelectSpKg;
    QRadioButton *rbIssues, *rbReturns;
    QComboBox *cbxChart;
    QComboBox *cbbDate = nullptr; // the month and year reports' periods

protected:
    ListQuery reportQuery() override;
    ChartData reportChart(const ListQuery &query) override;
    void fillLists() override;

private:
    QString pickStyle();
    SalesReports::Grouping m_grouping;
};

// 每日销售报表.
class TfrmDaySale : public TfrmSalePeriod
{
    Q_OBJECT
public:
    explicit TfrmDaySale(Tdm &dm, QWidget *parent = nullptr) : TfrmSalePeriod(dm, SalesReports::Grouping::Day, parent) { }
};

// 月度销售报表: each month of each year its own row.
class TfrmMonthSale : public TfrmSalePeriod
{
    Q_OBJECT
public:
    explicit TfrmMonthSale(Tdm &dm, QWidget *parent = nullptr) : TfrmSalePeriod(dm, SalesReports::Grouping::Month, parent) { }
};

// 年终销售报表.
class TfrmYearSale : public TfrmSalePeriod
{
    Q_OBJECT
public:
    explicit TfrmYearSale(Tdm &dm, QWidget *parent = nullptr) : TfrmSalePeriod(dm, SalesReports::Grouping::Year, parent) { }
};
