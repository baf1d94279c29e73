/*
 * Builds the queries and grid layouts for the POS bill list and for the day, month and detail
 * sales reports, which read the SXPOS headers and the SXPOS_2 lines. Each query function fills a
 * ListQuery in three parts: a select text, conditions added to its own filter, and an optional
 * tail holding the GROUP BY, which has to come after any WHERE those conditions produce. Each
 * column function returns the grid layout for one of these queries, and its field names must match
 * the aliases that query produces. billLinesSelect builds its field list directly from
 * billLineColumns, so the two cannot drift apart.
 */
#include "posreports.h"

#include "dialect.h"

namespace PosReports {

ListQuery billList()
{
    // There are no conditions and no tail, so this returns every SXPOS header row with every
    // column, and billListColumns lays them out.
    ListQuery q;
    q.select = QStringLiteral("SELECT * FROM SXPOS");
    return q;
}

ListQuery day(const Dialect &d, const QDate &from, const QDate &to)
{
    ListQuery q;
    // The LEFT JOIN keeps a settled header that has no lines, so its date still gets a row. If no
    // other bill falls on that day, SUM over its NULL line values gives NULL rather than 0.
    q.select = QStringLiteral("SELECT a.dDate AS dDate, SUM(b.SpQty) AS SpQty, SUM(b.SpMoney) AS SpMoney "
                              "FROM SXPOS a LEFT JOIN SXPOS_2 b ON a.BillCode = b.BillCode");
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    // Only settled tickets count. IsSH is compared with the dialect's own spelling of true.
    q.own.andWhere(QStringLiteral("a.IsSH = %1").arg(d.boolLiteral(true)));
    // Grouping on the raw column gives one row per distinct dDate value. A dDate that also holds a
    // time of day would split one day into several rows.
    q.tail = QStringLiteral(" GROUP BY a.dDate");
    return q;
}

ListQuery month(const Dialect &d, const QDate &from, const QDate &to)
{
    ListQuery q;
    // The same expression goes into both the select and the GROUP BY. SQL requires a
    // non-aggregated output column to be grouped by that exact expression, so the two uses must
    // stay identical.
    const QString m = d.monthOf(QStringLiteral("a.dDate"));
    // This is an inner JOIN, unlike the one in day(), so a settled header with no lines adds no
    // month row.
    q.select = QStringLiteral("SELECT %1 AS YearMonth, SUM(b.SpQty) AS SpQty, SUM(b.SpMoney) AS SpMoney "
                              "FROM SXPOS a JOIN SXPOS_2 b ON b.BillCode = a.BillCode")
                   .arg(m);
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    q.own.andWhere(QStringLiteral("a.IsSH = %1").arg(d.boolLiteral(true)));
    q.tail = QStringLiteral(" GROUP BY %1").arg(m);
    return q;
}

ListQuery detail(const Dialect &d, const QDate &from, const QDate &to, BillState state)
{
    ListQuery q;
    q.select = QStringLiteral(
        "SELECT a.BillCode AS BillCode, a.dDate AS dDate, a.UnitCode AS UnitCode, a.TheUnit AS TheUnit, "
        "a.SXMan AS SXMan, a.IsSH AS IsSH, b.SpCode AS SpCode, b.SpName AS SpName, b.SpKg AS SpKg, "
        "b.SpColor AS SpColor, b.SpSize AS SpSize, b.SpSn AS SpSn, b.SpDw AS SpDw, b.SpQty AS SpQty, "
        "b.SpPrice AS SpPrice, b.JK AS JK, b.JKPrice AS JKPrice, b.SpMoney AS SpMoney, b.SpNote AS SpNote "
        "FROM SXPOS a JOIN SXPOS_2 b ON b.BillCode = a.BillCode");
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    // Unlike day and month, the caller chooses the state here instead of getting settled tickets
    // only. There is no tail, so each SXPOS_2 line of a matching ticket becomes its own row.
    q.own.billState(d, QStringLiteral("a.IsSH"), state);
    return q;
}

namespace {
// These helpers take a column by value and return the result of hidden() or sum() on that copy.
// This lets the marking be written inline inside the brace lists below.
GridColumn hidden(GridColumn c) { return c.hidden(); }
GridColumn summed(GridColumn c) { return c.sum(); }
} // namespace

// The fields are SXPOS column names, matched against the SELECT * of billList. The hidden entries
// have no caption. Only GetedMoney and BillYsMoney are summed.
GridColumns billListColumns()
{
    using K = ColumnKind;
    return {
        {QStringLiteral("BillCode"), QStringLiteral("单据编号"), K::Text, 150},
        {QStringLiteral("dDate"), QStringLiteral("业务日期"), K::Date, 90},
        {QStringLiteral("SXMan"), QStringLiteral("收银员"), K::Text, 70},
        {QStringLiteral("UnitCode"), QStringLiteral("顾客编码"), K::Text, 80},
        {QStringLiteral("TheUnit"), QStringLiteral("顾客名称"), K::Text, 120},
        summed({QStringLiteral("GetedMoney"), QStringLiteral("已收金额"), K::Money, 90}),
        {QStringLiteral("SxNote"), QStringLiteral("收银备注"), K::Text, 110},
        {QStringLiteral("IsSH"), QStringLiteral("结帐状态"), K::Bool, 60},
        {QStringLiteral("OperMan"), QStringLiteral("操作员"), K::Text, 70},
        {QStringLiteral("InputDate"), QStringLiteral("录入时间"), K::DateTime, 130},
        {QStringLiteral("LastDate"), QStringLiteral("最后修改时间"), K::DateTime, 130},
        {QStringLiteral("BillQty"), QStringLiteral("总数量"), K::Count, 70},
        summed({QStringLiteral("BillYsMoney"), QStringLiteral("应收金额"), K::Money, 90}),
        hidden({QStringLiteral("UnitAddr"), QString(), K::Text, 80}),
        hidden({QStringLiteral("UnitPhone"), QString(), K::Text, 80}),
        hidden({QStringLiteral("UnitMan"), QString(), K::Text, 80}),
        hidden({QStringLiteral("BillMoney"), QString(), K::Money, 80}),
        hidden({QStringLiteral("IsOver"), QString(), K::Bool, 40}),
        hidden({QStringLiteral("IsPrint"), QString(), K::Bool, 40}),
        hidden({QStringLiteral("CKid"), QString(), K::Integer, 40}),
        hidden({QStringLiteral("CKName"), QString(), K::Text, 80}),
        hidden({QStringLiteral("BillYhMoney"), QString(), K::Money, 80}),
        hidden({QStringLiteral("RowVer"), QString(), K::Integer, 40}),
    };
}

// Each pair joins a caption with an SXPOS header column name.
SearchFields billSearchFields()
{
    // The header has no order number, so 订单号 is not offered.
    return {{QStringLiteral("单据编号"), QStringLiteral("BillCode")}, {QStringLiteral("收银员"), QStringLiteral("SxMan")},
            {QStringLiteral("客户名称"), QStringLiteral("TheUnit")}, {QStringLiteral("客户简码"), QStringLiteral("UnitCode")}};
}

GridColumns billLineColumns()
{
    using K = ColumnKind;
    // This order is the field order of billLinesSelect, so adding or reordering a column changes
    // that query too. Each field must exist in SXPOS_2.
    return {{QStringLiteral("SpCode"), QStringLiteral("商品编码"), K::Text, 120}, {QStringLiteral("SpName"), QStringLiteral("商品名称"), K::Text, 160},
            {QStringLiteral("SpColor"), QStringLiteral("颜色"), K::Text, 60}, {QStringLiteral("SpSize"), QStringLiteral("尺码"), K::Text, 60},
            {QStringLiteral("SpSn"), QStringLiteral("条形码"), K::Text, 130}, {QStringLiteral("SpQty"), QStringLiteral("数量"), K::Count, 70},
            {QStringLiteral("SpPrice"), QStringLiteral("单价"), K::Price, 80}, {QStringLiteral("JK"), QStringLiteral("折扣"), K::Text, 50},
            {QStringLiteral("JKPrice"), QStringLiteral("折后价"), K::Price, 80}, {QStringLiteral("SpMoney"), QStringLiteral("金额"), K::Money, 90}};
}

QString billLinesSelect()
{
    // For example, the ten fields above give "SELECT BillCode, SpCode, SpName, SpColor, SpSize,
    // SpSn, SpQty, SpPrice, JK, JKPrice, SpMoney FROM SXPOS_2", with no WHERE clause.
    QStringList fields;
    for (const GridColumn &c : billLineColumns())
        fields << c.field;
    return QStringLiteral("SELECT BillCode, %1 FROM SXPOS_2").arg(fields.join(QStringLiteral(", ")));
}

GridColumns dayColumns()
{
    // The fields match the aliases in day(). Quantity and money are summed; the date column is
    // not.
    return {{QStringLiteral("dDate"), QStringLiteral("日期"), ColumnKind::Date, 110},
            summed({QStringLiteral("SpQty"), QStringLiteral("销售数量"), ColumnKind::Count, 100}),
            summed({QStringLiteral("SpMoney"), QStringLiteral("销售金额"), ColumnKind::Money, 120})};
}

GridColumns monthColumns()
{
    // YearMonth is a Text column because it holds whatever the dialect's month expression yields
    // under the alias set in month().
    return {{QStringLiteral("YearMonth"), QStringLiteral("月份"), ColumnKind::Text, 110},
            summed({QStringLiteral("SpQty"), QStringLiteral("销售数量"), ColumnKind::Count, 100}),
            summed({QStringLiteral("SpMoney"), QStringLiteral("销售金额"), ColumnKind::Money, 120})};
}

GridColumns detailColumns()
{
    using K = ColumnKind;
    // Each of the 19 fields matches an alias in detail()'s select, in the same order. Only SpQty
    // and SpMoney are summed.
    return {{QStringLiteral("BillCode"), QStringLiteral("单据编号"), K::Text, 150}, {QStringLiteral("dDate"), QStringLiteral("业务日期"), K::Date, 90},
            {QStringLiteral("UnitCode"), QStringLiteral("顾客编码"), K::Text, 80}, {QStringLiteral("TheUnit"), QStringLiteral("顾客名称"), K::Text, 110},
            {QStringLiteral("SXMan"), QStringLiteral("收银员"), K::Text, 70}, {QStringLiteral("IsSH"), QStringLiteral("结帐状态"), K::Bool, 60},
            {QStringLiteral("SpCode"), QStringLiteral("商品编码"), K::Text, 110}, {QStringLiteral("SpName"), QStringLiteral("商品名称"), K::Text, 140},
            {QStringLiteral("SpKg"), QStringLiteral("规格型号"), K::Text, 80}, {QStringLiteral("SpColor"), QStringLiteral("颜色"), K::Text, 60},
            {QStringLiteral("SpSize"), QStringLiteral("尺码"), K::Text, 60}, {QStringLiteral("SpSn"), QStringLiteral("条形码"), K::Text, 120},
            {QStringLiteral("SpDw"), QStringLiteral("单位"), K::Text, 50}, summed({QStringLiteral("SpQty"), QStringLiteral("数量"), K::Count, 70}),
            {QStringLiteral("SpPrice"), QStringLiteral("单价"), K::Price, 80}, {QStringLiteral("JK"), QStringLiteral("折扣"), K::Text, 50},
            {QStringLiteral("JKPrice"), QStringLiteral("折后价"), K::Price, 80}, summed({QStringLiteral("SpMoney"), QStringLiteral("金额"), K::Money, 90}),
            {QStringLiteral("SpNote"), QStringLiteral("备注"), K::Text, 100}};
}

} // namespace PosReports
