#pragma once

#include "salesreports.h"
#include "tfrmsalesreport.h"

class QComboBox;

// The three profit pages: net sales of audited documents, their cost and profit per
// goods variant, customer or employee, the cost taken as the current average or as
// each line's cost at the sale.
class TfrmCountCos : public TfrmSalesReport
{
    Q_OBJECT
public:
    TfrmCountCos(Tdm &dm, SalesReports::ProfitBy by, QWidget *parent = nullptr);

    SalesReports::CostMode costMode() const;
    QComboBox *cbxCostMode;

protected:
    ListQuery reportQuery() override;
    ChartData reportChart(const ListQuery &query) override;

private:
    SalesReports::ProfitBy m_by;
};

// 商品利润统计报表, with the 20 most profitable variants as bars.
class TfrmCountSpCos : public TfrmCountCos
{
    Q_OBJECT
public:
    explicit TfrmCountSpCos(Tdm &dm, QWidget *parent = nullptr) : TfrmCountCos(dm, SalesReports::ProfitBy::Goods, parent) { }
};

// 客户利润统计报表.
class TfrmCountCustomCos : public TfrmCountCos
{
    Q_OBJECT
public:
    explicit TfrmCountCustomCos(Tdm &dm, QWidget *parent = nullptr)
        : TfrmCountCos(dm, SalesReports::ProfitBy::Customer, parent) { }
};

// 员工销售利润统计.
class TfrmCountEmpCos : public TfrmCountCos
{
    Q_OBJECT
public:
    explicit TfrmCountEmpCos(Tdm &dm, QWidget *parent = nullptr)
        : TfrmCountCos(dm, SalesReports::ProfitBy::Employee, parent) { }
};
