#pragma once

#include "billtype.h"
#include "condition.h"
#include "documentkinds.h"
#include "gridcolumn.h"
#include "listquery.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Tdm;

// The twelve document detail reports of the 报表 menu: the lines of one kind of
// document over a date range, each line once beside its header, with the kind's
// filters and audit state. One table says how the kinds differ; one page serves them.
namespace DetailReports {

// The filters a kind offers, in the order their conditions are added.
enum class FilterField { Unit, Man, SpCode, SpName, SpKg, SpColor, SpSize, Stock, Fee };

struct FilterDef
{
    FilterField field;
    QString caption; // the check box ("往来单位", "供 应 商", "商品编码" ...)
};

struct Kind
{
    QString page;          // page class: "TfrmSXCHDetail"
    QString menuItem;      // "mmSXCHDetail", also the rights key
    QString caption;       // page caption
    QString header, lines; // document tables, aliases a and b
    QString handler;       // the handler column of the header: "SXMan"
    // Every column the query gives, qualified: "a.BillCode", "b.SpQty"; the result
    // column is the name after the dot.
    QStringList select;
    GridColumns columns;
    QList<FilterDef> filters;
    bool stateChoice = true;
    QString sums;          // footer sums by column title: "销售数量,单价,销售金额"
    QString errorText;     // before the error's own text
    bool errorAsError = false; // else a warning
    QString emptyViewText; // 查看 with no rows
    BillKind bill;         // the editor 查看 opens
    TBillType print;

    // The page's form name (objectName and saved grid layout): the class without "T".
    QString formName() const { return page.mid(1); }
    bool offers(FilterField f) const;
};

// Every kind, in the order of the menu.
const QList<Kind> &kinds();
// The kind of a page class ("TfrmSXCHDetail") or menu item ("mmSXCHDetail"); throws
// LtError when there is none.
const Kind &kind(const QString &pageOrMenuItem);

struct Filter
{
    QDate from, to;
    // Empty (or 0): no condition. Partners and warehouses as the codes and ids before
    // the ")" of their drop-downs; a filter the kind does not offer is ignored.
    QString unitCode, man, spCode, spName, spKg, spColor, spSize, feeName;
    int stockId = 0;
    BillState state = BillState::Audited; // ignored by kinds without a state choice
};

// The page's query: header inner-joined with its lines, the period as whole days on
// a.dDate and every filter a bound value. No order is imposed.
ListQuery listQuery(const Dialect &dialect, const Kind &kind, const Filter &filter);


} // namespace DetailReports
