/*
 * Builds the three profit pages from one class. setupOf picks each page's form name, caption, menu
 * item, print type, error text, columns and Profit order. The constructor adds a cost-mode list
 * that reruns the report. reportQuery feeds the base sales page with the grouping's profit query,
 * and reportChart adds a bar chart for goods only.
 */
#include "tfrmcountcos.h"

#include "ltgrid.h"
#include "reportchartview.h"
#include "tdm.h"

#include <QComboBox>
#include <QDateEdit>

using namespace SalesReports;

namespace {

TfrmSalesReport::Setup setupOf(ProfitBy by)
{
    const GridColumns columns = profitColumns(by);
    const ListOrder byProfit{QStringLiteral("Profit"), true};
    switch (by) {
    case ProfitBy::Goods:
        return {QStringLiteral("frmCountSpCos"), QStringLiteral("商品利润统计报表"), QStringLiteral("mmSpSaleLR"),
                btSpCos, QStringLiteral("生成商品利润报表错误："), columns, byProfit};
    case ProfitBy::Customer:
        return {QStringLiteral("frmCountCustomCos"), QStringLiteral("客户利润统计报表"), QStringLiteral("mmCusSaleLR"),
                btCusCos, QStringLiteral("生成客户利润报表错误："), columns, byProfit};
    case ProfitBy::Employee:
        // Employee leaves the switch and takes the return below, as would any value outside the
        // three cases.
        break;
    }
    return {QStringLiteral("frmCountEmpCos"), QStringLiteral("员工销售利润统计"), QStringLiteral("mmEmpSaleLR"),
            btEmpCos, QStringLiteral("生成客户利润报表错误："), columns, byProfit};
}

} // namespace

TfrmCountCos::TfrmCountCos(Tdm &dm, ProfitBy by, QWidget *parent)
    : TfrmSalesReport(dm, setupOf(by), parent)
    , m_by(by)
{
    cbxCostMode = addChoice(QStringLiteral("cbxCostMode"), QStringLiteral("成本计算"), costModeItems());
    connect(cbxCostMode, &QComboBox::currentIndexChanged, this, [this] {
        // A cost mode chosen before isCreated() holds runs nothing; afterwards the refresh goes
        // through guarded.
        if (isCreated())
            guarded([this] { RefreshRecord(); });
    });
}

CostMode TfrmCountCos::costMode() const
{
    return costModeOf(cbxCostMode->currentText());
}

ListQuery TfrmCountCos::reportQuery()
{
    return profit(dm().dialect(), m_by, dDate1->date(), dDate2->date(), costMode());
}

ChartData TfrmCountCos::reportChart(const ListQuery &query)
{
    // Customer and employee pages get an empty chart.
    if (m_by != ProfitBy::Goods)
        return {};
    // Bars group on the variant's code, colour and size, measure Profit in the page's order and
    // are capped at 20.
    ChartData d = chart(dm().db(), query, QStringLiteral("SpCode,SpColor,SpSize"), QStringLiteral("Profit"),
                        setup().order, ChartData::Kind::Bar, 20);
    d.title = QStringLiteral("商品利润");
    return d;
}
