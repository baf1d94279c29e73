#pragma once

#include "chartdata.h"
#include "condition.h"
#include "gridcolumn.h"
#include "listquery.h"
#include "reportdataset.h"

#include <QDate>
#include <QPair>
#include <QSqlDatabase>

// The sales analysis and profit of the 报表 menu over sales issues (SXCH) and sales
// returns (SXTH): quantity and amount per day, month or year, the customer ranking,
// and net sales, cost and profit per goods variant, customer or employee.
//
// Every query aggregates each document kind first and joins after, and binds every
// value. Field names are ASCII (the grid sorts and sums by them); the captions are the
// report's column names, which the printed dataset carries.
namespace SalesReports {

enum class Grouping { Day, Month, Year };
// Issues (销售出货, preselected) or returns (销售退货, shown as negative figures).
enum class SalesType { Issues, Returns };
// The cost a sale is charged with: the current average of the cost base in StockInfo
// ("按当前平均成本"), or the cost price each line kept at audit ("按销售时成本"), lines
// without one falling back to the current average.
enum class CostMode { Current, AtSale };
enum class ProfitBy { Goods, Customer, Employee };

// The filters of the period reports (and the customer and state of the ranking).
// Empty texts add nothing; dates are whole days, both included.
struct Filter
{
    QDate from, to;
    QString unitCode; // 往来单位
    QString sxMan;    // 经手人
    QString spCode, spName, spKg, spColor, spSize;
    BillState state = BillState::All; // 审核状态: All adds nothing
    SalesType type = SalesType::Issues;
};

// ---- period reports: 日期/月份/年份, 总销售数量, 总销售金额 ----

// One row per day, month ("yyyy-MM") or year ("yyyy") of the chosen type.
ListQuery period(const Dialect &d, Grouping grouping, const Filter &filter);
GridColumns periodColumns(Grouping grouping);
// "销售出货日报表" / "销售退货日报表", "…月报表", "…年终报表".
QString typeCaption(Grouping grouping, SalesType type);
// The audit states of the filter lists: "未审核", "已审核"; anything else is All.
const QStringList &stateItems();
BillState stateOf(const QString &item);

// ---- customer ranking: 客户简码, 客户名称, 审核状态, 销售量, 销售额 ----

// Net sales (issues minus returns) per customer and audit state in the period; the
// customer code and the audit state of `filter` select rows.
ListQuery customerRanking(const Dialect &d, const Filter &filter);
GridColumns customerRankingColumns();

// ---- profit: net sales of audited documents, their cost and profit ----

ListQuery profit(const Dialect &d, ProfitBy by, const QDate &from, const QDate &to, CostMode mode);
GridColumns profitColumns(ProfitBy by);
// "按当前平均成本", "按销售时成本" in list order, and the mode of an item.
const QStringList &costModeItems();
CostMode costModeOf(const QString &item);

// ---- printing and charts ----

// The footer line of a report's grid ("总销售数量,总销售金额").
QString footerCaptions(const GridColumns &columns);
// Every row of a report as the print service's dataset `name`, its columns named by
// the captions ("日期", "总销售金额"), in the order given. Throws DbError.
ReportDataset printRows(const QSqlDatabase &db, const ListQuery &query, const GridColumns &columns,
                        const QString &name, const ListOrder &order = {});
// The chart of a report: `valueField` over `labelField` for every row in `order`
// (dates shown as yyyy-MM-dd). With `top` > 0 the `top` largest values and the
// rest as "其他". Throws DbError.
ChartData chart(const QSqlDatabase &db, const ListQuery &query, const QString &labelField,
                const QString &valueField, const ListOrder &order, ChartData::Kind kind, int top = 0);


} // namespace SalesReports
