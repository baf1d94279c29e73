/*
 * Holds the eight count-report kinds, built once, and turns a kind plus a chosen grouping into
 * SQL, grid columns and print texts. kind() derives each kind's page name, tables and groupings
 * from its document table code. Groupings come in the order partner (when the kind has partner
 * columns), handler, then goods (when asked for). query() sums each Total's line expression per
 * group over header a joined with lines b, and on dialects that group by sorting it can sum each
 * bill's lines first. columns(), summedCaptions() and templateVariant() read the same Kind, so
 * grid, footer and print use the query's column names.
 */
#include "countreports.h"

#include "dialect.h"
#include "lterror.h"

namespace CountReports {

namespace {

const QString Supplier = QStringLiteral("按供应商统计");
const QString Customer = QStringLiteral("按销售客户统计");
const QString ByHandler = QStringLiteral("按经手人统计");
const QString ByGoods = QStringLiteral("按商品统计");

// Groups by the header's partner code and name, with names giving the two result column names, so
// names needs at least two entries. perBill is true because only header columns are grouped.
Grouping partner(const QString &caption, const QStringList &names)
{
    return {caption, QStringLiteral("a.UnitCode AS %1, a.TheUnit AS %2").arg(names[0], names[1]),
            QStringLiteral("a.UnitCode, a.TheUnit"), names, true};
}

// Groups by the kind's handler column of the header, shown as 经手人; header-only, so the per-bill
// sums may be used.
Grouping handler(const QString &column)
{
    return {ByHandler, QStringLiteral("a.%1 AS 经手人").arg(column), QStringLiteral("a.") + column,
            {QStringLiteral("经手人")}, true};
}

// One row per code, name, model (规格型号), unit, colour and size. The other issues
// have always called their code column 款式款号码.
Grouping goods(const QString &code = QStringLiteral("款式款号"))
{
    // perBill stays false because these columns come from the lines b, which per-bill sums would
    // collapse. ORDER BY follows groupBy, so goods sort by colour before size even though the
    // select shows size first.
    return {ByGoods,
            QStringLiteral("b.SpCode AS %1, b.SpName AS 商品名称, b.SpKg AS 规格型号, b.SpDw AS 单位, "
                           "b.SpSize AS 尺码, b.SpColor AS 颜色")
                .arg(code),
            QStringLiteral("b.SpCode, b.SpName, b.SpKg, b.SpDw, b.SpColor, b.SpSize"),
            {code, QStringLiteral("商品名称"), QStringLiteral("规格型号"), QStringLiteral("单位"), QStringLiteral("尺码"),
             QStringLiteral("颜色")}};
}

// Quantity, then money, both summed from the lines; the captions become the result column names.
QList<Total> goodsTotals(const QString &quantity, const QString &money)
{
    return {{quantity, QStringLiteral("b.SpQty"), ColumnKind::Count},
            {money, QStringLiteral("b.SpMoney"), ColumnKind::Money}};
}

// Settlement kinds total only the lines' ThisGet amount.
QList<Total> moneyTotal(const QString &money)
{
    return {{money, QStringLiteral("b.ThisGet"), ColumnKind::Money}};
}

// table is the header table code: "CKJH" gives page TfrmCKJHCount, header CKJH and lines CKJH_2.
// Codes are read as Latin-1 and captions as UTF-8. An empty partnerColumns, as for the warehouse
// bills, skips the partner grouping, so the handler grouping becomes index 0 and is preselected.
Kind kind(const char *table, const char *menuItem, const char *menuCaption, const char *caption,
          const QStringList &partnerColumns, const QString &partnerGrouping, const char *handlerColumn,
          const QList<Total> &totals, bool byGoods, const char *errorText, TBillType billType,
          const QString &goodsCode = QStringLiteral("款式款号"))
{
    Kind k;
    const QString t = QString::fromLatin1(table);
    k.pageName = QStringLiteral("Tfrm%1Count").arg(t);
    k.menuItem = QString::fromLatin1(menuItem);
    k.menuCaption = QString::fromUtf8(menuCaption);
    k.caption = QString::fromUtf8(caption);
    k.header = t;
    k.lines = t + QStringLiteral("_2");
    k.partnerColumns = partnerColumns;
    k.handlerColumn = QString::fromLatin1(handlerColumn);
    k.totals = totals;
    if (!partnerColumns.isEmpty())
        k.groupings << partner(partnerGrouping, partnerColumns);
    k.groupings << handler(k.handlerColumn);
    if (byGoods)
        k.groupings << goods(goodsCode);
    k.errorText = QString::fromUtf8(errorText);
    k.billType = billType;
    return k;
}

} // namespace

// The static table is built on the first call and returned by reference, so the pointers from
// byPageName and byMenuItem stay valid. The two column lists are rebuilt on each call, but they
// are only used while the table is first built.
const QList<Kind> &kinds()
{
    const QStringList suppliers{QStringLiteral("供应商编码"), QStringLiteral("供应商名称")};
    const QStringList customers{QStringLiteral("客户编码"), QStringLiteral("客户名称")};
    static const QList<Kind> table = {
        kind("CKJH", "mmCKJHCount", "采购入库统计报表", "采购入库单统计报表", suppliers, Supplier, "JhMan",
             goodsTotals(QStringLiteral("采购总数量"), QStringLiteral("采购总金额")), true,
             "生成采购统计报表出错,请重试：", btCKJHCount),
        kind("CKTH", "mmCKTHCount", "采购退货统计报表", "采购退货单统计报表", suppliers, Supplier, "ThMan",
             goodsTotals(QStringLiteral("退货总数量"), QStringLiteral("退货总金额")), true,
             "生成采购退货统计报表出错,请重试：", btCKTHCount),
        kind("SXCH", "mmSXCHCount", "销售出库统计报表", "销售出库单统计报表", customers, Customer, "SXMan",
             goodsTotals(QStringLiteral("销售总数量"), QStringLiteral("销售总金额")), true,
             "生成销售统计报表出错,请重试：", btSXCHCount),
        kind("SXTH", "mmSXTHCount", "销售退货统计报表", "销售退货单统计报表", customers, Customer, "SXMan",
             goodsTotals(QStringLiteral("退货总数量"), QStringLiteral("退货总金额")), true,
             "生成销售退货统计报表出错,请重试：", btSXTHCount),
        kind("SPRK", "mmSPRKCount", "其它入库统计报表", "其它入库单统计报表", {}, {}, "RKMan",
             goodsTotals(QStringLiteral("入库总数量"), QStringLiteral("入库总金额")), true,
             "生成入库统计报表出错,请重试：", btSPRKCount),
        kind("SPCK", "mmSPCKCount", "其它出库统计报表", "其它出库单统计报表", {}, {}, "CKMan",
             goodsTotals(QStringLiteral("出库总数量"), QStringLiteral("出库总金额")), true,
             "生成出库统计报表出错,请重试：", btSPCKCount, QStringLiteral("款式款号码")),
        kind("SXSK", "mmSKDJCount", "销售收款统计报表", "销售收款单统计报表", customers, Customer, "SKMan",
             moneyTotal(QStringLiteral("收款总额")), false, "生成收款统计报表出错,请重试：", btSXSKCount),
        kind("JHFK", "mmFKDJCount", "采购付款统计报表", "采购付款单统计报表", suppliers, Supplier, "FKMan",
             moneyTotal(QStringLiteral("付款总额")), false, "生成付款统计报表出错,请重试：", btJHFKCount),
    };
    return table;
}

// Linear search over the kinds; the result points into the static table.
const Kind *byPageName(const QString &pageName)
{
    for (const Kind &k : kinds()) {
        if (k.pageName == pageName)
            return &k;
    }
    return nullptr;
}

// Same search as byPageName, keyed by menu item.
const Kind *byMenuItem(const QString &menuItem)
{
    for (const Kind &k : kinds()) {
        if (k.menuItem == menuItem)
            return &k;
    }
    return nullptr;
}

ListQuery query(const Dialect &d, const Kind &kind, int grouping, const QDate &from, const QDate &to, BillState state)
{
    // Checks the range before indexing. The message counts from one, so index 3 of a
    // three-grouping kind reports 第 4 种.
    if (grouping < 0 || grouping >= kind.groupings.size())
        throw LtError(QStringLiteral("%1没有第 %2 种报表类型").arg(kind.caption).arg(grouping + 1));
    const Grouping &g = kind.groupings[grouping];
    // Per total, sums gets the grouped SUM, perBill gets the per-bill SUM over the bare line
    // column (b.SpQty gives SUM(l.SpQty) AS SpQty), and rows gets the ungrouped value for the
    // totals query.
    QStringList sums, perBill, rows;
    for (const Total &t : kind.totals) {
        sums << QStringLiteral("SUM(%1) AS %2").arg(t.expression, t.column);
        perBill << QStringLiteral("SUM(l.%1) AS %1").arg(t.expression.section(QLatin1Char('.'), 1));
        rows << QStringLiteral("%1 AS %2").arg(t.expression, t.column);
    }
    // Table and column names come from the kinds table only.
    ListQuery q;
    // The period, as whole days, and the audit state become conditions in q.own.
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    q.own.billState(d, QStringLiteral("a.IsSH"), state);
    const QString headers = QStringLiteral(" FROM %1 a").arg(kind.header);
    const QString lines = headers + QStringLiteral(" INNER JOIN %1 b ON a.BillCode = b.BillCode").arg(kind.lines);
    // Header-only groupings need no line columns after the pre-summing. The CTE keeps the line
    // column names, so the sums' b.SpQty still resolves against it.
    if (g.perBill && d.groupsBySorting()) {
        // Each bill's lines summed first (as `b`, under the lines' column names) leave one
        // row per bill to group: on long periods the sort of every line was most of the work.
        q.select = QStringLiteral("WITH b AS MATERIALIZED (SELECT l.BillCode AS BillCode, %1 FROM %2 l WHERE l.BillCode IN "
                                  "(SELECT a.BillCode%3%4) GROUP BY l.BillCode) SELECT %5, %6%3 INNER JOIN b ON a.BillCode = b.BillCode")
                       .arg(perBill.join(QStringLiteral(", ")), kind.lines,
                            headers, q.own.whereClause(), g.select, sums.join(QStringLiteral(", ")));
        // The header's where clause appears again inside the CTE's IN subquery, so its values are
        // bound for that copy as well.
        q.selectValues = q.own.values;
    } else {
        // Otherwise every line joined to its header is grouped directly.
        q.select = QStringLiteral("SELECT %1, %2").arg(g.select, sums.join(QStringLiteral(", "))) + lines;
    }
    // The totals query lists each line's total values over the same join, without grouping.
    q.totalsSelect = QStringLiteral("SELECT ") + rows.join(QStringLiteral(", ")) + lines;
    // One column list both groups and orders, e.g. GROUP BY a.UnitCode, a.TheUnit ORDER BY
    // a.UnitCode, a.TheUnit.
    q.tail = QStringLiteral("GROUP BY %1 ORDER BY %1").arg(g.groupBy);
    return q;
}

GridColumns columns(const Kind &kind, int grouping)
{
    GridColumns out;
    // Unlike query(), an out-of-range grouping gives no columns instead of throwing.
    if (grouping < 0 || grouping >= kind.groupings.size())
        return out;
    // Grouping columns are text, 100 wide; the totals keep their own kind, are 110 wide and are
    // summed.
    for (const QString &c : kind.groupings[grouping].columns)
        out << GridColumn(c, c, ColumnKind::Text, 100);
    for (const Total &t : kind.totals)
        out << GridColumn(t.column, t.column, t.kind, 110).sum();
    return out;
}

QString summedCaptions(const Kind &kind)
{
    QStringList out;
    for (const Total &t : kind.totals)
        out << t.column;
    // Joined with commas and no spaces, matching the footer's format.
    return out.join(QLatin1Char(','));
}

QString templateVariant(const QString &groupingCaption)
{
    QString v = groupingCaption;
    // 按供应商统计 gives 按供应商; a caption without the trailing 统计 comes back unchanged.
    if (v.endsWith(QStringLiteral("统计")))
        v.chop(2);
    return v;
}

QString stateText(BillState state)
{
    switch (state) {
    case BillState::Audited:
        return QStringLiteral("已审核单据");
    case BillState::NotAudited:
        return QStringLiteral("未审核单据");
    case BillState::All:
        // All, and any value not named here, falls through to 全部单据.
        break;
    }
    return QStringLiteral("全部单据");
}

} // namespace CountReports
