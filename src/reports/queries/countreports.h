#pragma once

#include "billtype.h"
#include "condition.h"
#include "gridcolumn.h"
#include "listquery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Dialect;

// The document statistics of the 报表 menu: eight pages that total one kind of
// document over whole days, per partner, per handler or per goods variant. The
// result columns carry the Chinese names the grid, the footer and the print show.
namespace CountReports {

// One way of grouping a kind: the columns before the totals and what they group by.
struct Grouping
{
    QString caption;     // "按供应商统计"
    QString select;      // "a.UnitCode AS 供应商编码, a.TheUnit AS 供应商名称"
    QString groupBy;     // "a.UnitCode, a.TheUnit"
    QStringList columns; // the names select gives its columns, in order
    bool perBill = false; // header columns only: each bill's lines may be summed first
};

// A total: its result column, what it sums and how it is shown.
struct Total
{
    QString column;      // "采购总数量"
    QString expression;  // "b.SpQty": a column of the lines
    ColumnKind kind = ColumnKind::Money;
};

struct Kind
{
    QString pageName;    // "TfrmCKJHCount": the page's objectName
    QString menuItem;    // "mmCKJHCount": opens the page and keys its rights
    QString menuCaption; // "采购入库统计报表"
    QString caption;     // "采购入库单统计报表": the page's tab
    QString header;      // "CKJH", joined as a
    QString lines;       // "CKJH_2", joined as b
    QStringList partnerColumns; // "供应商编码", "供应商名称"; none for the warehouse bills
    QString handlerColumn;      // "JhMan"
    QList<Total> totals;        // quantity and money, or money only
    QList<Grouping> groupings;  // the first one is preselected
    QString errorText;          // "生成采购统计报表出错,请重试："
    TBillType billType = btCKJHCount;
};

// The eight kinds, in the order of the menu.
const QList<Kind> &kinds();
// The kind of a page or of a menu item; nullptr when none.
const Kind *byPageName(const QString &pageName);
const Kind *byMenuItem(const QString &menuItem);

// The report of `kind` grouped by its grouping `grouping` (an index into
// kind.groupings) over the whole days from..to, for the audit state chosen. The
// rows come ordered by the grouping columns. Throws LtError for a grouping the kind lacks.
ListQuery query(const Dialect &dialect, const Kind &kind, int grouping, const QDate &from, const QDate &to,
                BillState state);

// The grid's columns of a grouping: its own text columns, then the totals, summed.
GridColumns columns(const Kind &kind, int grouping);

// The captions the footer sums ("采购总数量,采购总金额").
QString summedCaptions(const Kind &kind);

// The layout of a kind's print for one grouping: "按供应商统计" prints with the
// template <kind's template>_按供应商.
QString templateVariant(const QString &groupingCaption);

// The state choice as the print's heading shows it.
QString stateText(BillState state);

} // namespace CountReports
