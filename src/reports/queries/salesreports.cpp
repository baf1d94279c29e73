/*
 * Builds the SQL of the sales reports from two document kinds, each a header table joined to its
 * lines, with the sums of returns negated. The period and ranking reports fill a ListQuery's
 * select, its own condition and its tail. The profit report stacks the audited net sales of both
 * kinds in a `sold` CTE and joins it to a per-warehouse cost base `cost`. It then aggregates by
 * the shape's keys and wraps the result in the shape's outer select. Column lists pair ASCII
 * aliases with captions, and printRows and chart run a ListQuery through ListSql::rows and
 * Sql::exec to fill a print dataset or chart data.
 */
#include "salesreports.h"

#include "sql.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace SalesReports {

namespace {

// These texts fill the state lists, are what stateOf compares against, and are bound as the
// ranking's SHState values.
const QString NotAudited = QStringLiteral("未审核");
const QString Audited = QStringLiteral("已审核");

// One document kind of the reports: issues count up, returns down.
struct Part
{
    const char *header;
    const char *lines;
    // When true, every sum is taken from zero, so returns come out below zero and a UNION ALL of
    // both kinds sums to net sales.
    bool negative;
};

const Part Issues{"SXCH", "SXCH_2", false};
const Part Returns{"SXTH", "SXTH_2", true};

QString negated(const Part &p, const QString &sum)
{
    // Written as `0 - sum`, not a unary minus: a returns SUM(l.SpMoney) becomes 0 -
    // SUM(l.SpMoney), and issues pass through unchanged.
    return p.negative ? QStringLiteral("0 - ") + sum : sum;
}

QString signedSum(const Part &p, const QString &expr)
{
    return negated(p, QStringLiteral("SUM(%1)").arg(expr));
}

// The lines' quantities summed exactly (see Dialect::quantitySum).
QString quantitySum(const Dialect &d, const Part &p, const QString &expr = QStringLiteral("l.SpQty"))
{
    return negated(p, d.quantitySum(expr));
}

// Quantities are REAL on PostgreSQL; as NUMERIC they multiply exactly with money.
const QString LineQty = QStringLiteral("CAST(l.SpQty AS NUMERIC)");

QString fromLines(const Part &p)
{
    // The aliases h and l set here are the ones every column and condition text in this file
    // refers to.
    return QStringLiteral(" FROM %1 h JOIN %2 l ON l.BillCode = h.BillCode")
        .arg(QLatin1String(p.header), QLatin1String(p.lines));
}

void addFilters(Condition &c, const Filter &f)
{
    const auto add = [&c](const char *column, const QString &value) {
        // Whitespace-only texts count as empty, and values are compared trimmed, so " A01 "
        // matches A01.
        if (!value.trimmed().isEmpty())
            c.equals(QString::fromLatin1(column), value.trimmed());
    };
    add("h.UnitCode", f.unitCode);
    add("h.SXMan", f.sxMan);
    add("l.SpCode", f.spCode);
    add("l.SpName", f.spName);
    add("l.SpKg", f.spKg);
    add("l.SpColor", f.spColor);
    add("l.SpSize", f.spSize);
}

QString groupExpression(const Dialect &d, Grouping g)
{
    // The same expression is both the label column and the GROUP BY of period(); month and year
    // come from the dialect.
    switch (g) {
    case Grouping::Day: return QStringLiteral("h.dDate");
    case Grouping::Month: return d.monthOf(QStringLiteral("h.dDate"));
    case Grouping::Year: return d.yearOf(QStringLiteral("h.dDate"));
    }
    return {};
}

QString labelField(Grouping g)
{
    // These aliases must match the first field of periodColumns, which shows the label.
    switch (g) {
    case Grouping::Day: return QStringLiteral("dDate");
    case Grouping::Month: return QStringLiteral("YearMonth");
    case Grouping::Year: return QStringLiteral("TheYear");
    }
    return {};
}

GridColumn summed(GridColumn c) { return c.sum(); }

// ---- profit ----

// What one profit report adds to the shared net sales: the columns kept per sales key
// (beside the warehouse and goods code that pair a sale with its cost base), and the
// outer select over the aggregate `g` of those columns.
struct ProfitShape
{
    QStringList keys;      // "h.SXMan AS SXMan": grouped by in every part
    QStringList outerKeys; // the final grouping: aliases of `keys` without the goods code
    QString select;        // SELECT … FROM (%1) g …
};

ProfitShape shapeOf(ProfitBy by)
{
    ProfitShape s;
    switch (by) {
    case ProfitBy::Goods:
        // SpCode is not in keys because soldPart always selects and groups it. outerKeys names it
        // so that goods stay apart once the warehouse is summed away.
        s.keys = QStringList{QStringLiteral("l.SpName AS SpName"), QStringLiteral("l.SpKg AS SpKg"),
                             QStringLiteral("l.SpDw AS SpDw"), QStringLiteral("l.SpColor AS SpColor"),
                             QStringLiteral("l.SpSize AS SpSize")};
        s.outerKeys = QStringList{QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"),
                                  QStringLiteral("SpDw"), QStringLiteral("SpColor"), QStringLiteral("SpSize")};
        // AvgCost is the charged cost per net unit. A net quantity of zero, where returns cancel
        // issues, gives 0 instead of a division by zero.
        s.select = QStringLiteral(
            "SELECT g.SpCode AS SpCode, g.SpName AS SpName, g.SpKg AS SpKg, g.SpDw AS SpDw, g.SpColor AS SpColor, "
            "g.SpSize AS SpSize, g.SpQty AS SpQty, g.SpMoney AS SpMoney, "
            "CASE WHEN g.SpQty = 0 THEN 0 ELSE ROUND(g.Cost / g.SpQty, 4) END AS AvgCost, g.Cost AS Cost, "
            "g.SpMoney - g.Cost AS Profit FROM (%1) g");
        break;
    case ProfitBy::Customer: {
        // A customer no longer in ZlCustom keeps the name, contact and phone its bills
        // stored. Looked up only for such a customer, so the lines carry no texts.
        const auto stored = [](const char *column) {
            // Builds a correlated subquery that takes the greatest stored value of `column` over
            // both kinds' headers of g.UnitCode, only as COALESCE's fallback.
            return QStringLiteral("(SELECT MAX(b.%1) FROM (SELECT %1 FROM SXCH WHERE UnitCode = g.UnitCode UNION ALL "
                                  "SELECT %1 FROM SXTH WHERE UnitCode = g.UnitCode) b)")
                .arg(QLatin1String(column));
        };
        s.keys = QStringList{QStringLiteral("h.UnitCode AS UnitCode")};
        s.outerKeys = QStringList{QStringLiteral("UnitCode")};
        // The first argument puts `%1` back in place, so profit() can fill it with the aggregate
        // later; the three lookups fill %2 to %4.
        s.select = QStringLiteral(
                       "SELECT g.UnitCode AS CusCode, COALESCE(z.CusName, %2) AS CusName, COALESCE(z.CusMan, %3) AS CusMan, "
                       "COALESCE(z.CusPhone, %4) AS CusPhone, g.SpQty AS SpQty, g.SpMoney AS SpMoney, g.Cost AS Cost, "
                       "g.SpMoney - g.Cost AS Profit FROM (%1) g LEFT JOIN ZlCustom z ON z.CusCode = g.UnitCode")
                       .arg(QStringLiteral("%1"), stored("TheUnit"), stored("UnitMan"), stored("UnitPhone"));
        break;
    }
    case ProfitBy::Employee:
        // Employees are matched by name, which the catalogue does not keep unique: one
        // row per name, so a sale is never counted twice; a handler no longer there is
        // listed under the stored name.
        s.keys = QStringList{QStringLiteral("h.SXMan AS SXMan")};
        s.outerKeys = QStringList{QStringLiteral("SXMan")};
        // Each MIN is taken separately, so one name's code and phone may come from different
        // catalogue rows.
        s.select = QStringLiteral(
            "SELECT e.EmpCode AS EmpCode, g.SXMan AS EmpName, e.EmpPhone AS EmpPhone, g.SpQty AS SpQty, "
            "g.SpMoney AS SpMoney, g.Cost AS Cost, g.SpMoney - g.Cost AS Profit FROM (%1) g "
            "LEFT JOIN (SELECT EmpName, MIN(EmpCode) AS EmpCode, MIN(EmpPhone) AS EmpPhone FROM ZlEmployee "
            "GROUP BY EmpName) e ON e.EmpName = g.SXMan");
        break;
    }
    return s;
}

// Net sales of one kind per warehouse, goods code and the report's keys: audited
// documents of the period only.
QString soldPart(const Dialect &d, const Part &p, const ProfitShape &s, CostMode mode, QVariantList &values,
                 const QDate &from, const QDate &to)
{
    Condition c;
    // Audited documents only, whatever the state filter of other reports; the date range applies
    // to the header date.
    c.billState(d, QStringLiteral("h.IsSH"), BillState::Audited);
    c.dateRange(d, QStringLiteral("h.dDate"), from, to);
    // Warehouse and goods code always lead, so each sold row can meet the cost base of its own
    // warehouse in profit().
    QStringList cols{QStringLiteral("h.CKid AS StockID"), QStringLiteral("l.SpCode AS SpCode")};
    QStringList group{QStringLiteral("h.CKid"), QStringLiteral("l.SpCode")};
    for (const QString &k : s.keys) {
        cols << k;
        // The GROUP BY takes the text before " AS ": "h.SXMan AS SXMan" groups by h.SXMan.
        group << k.section(QStringLiteral(" AS "), 0, 0);
    }
    cols << quantitySum(d, p) + QStringLiteral(" AS SpQty") << signedSum(p, QStringLiteral("l.SpMoney")) + QStringLiteral(" AS SpMoney");
    if (mode == CostMode::AtSale) {
        // At sale, each line is charged its stored CostPrice times its exact quantity. Lines with
        // no cost price add 0 to SaleCost, and their quantity goes to OpenQty, which profit()
        // charges at the current average.
        cols << signedSum(p, QStringLiteral("COALESCE(%1 * l.CostPrice, 0)").arg(LineQty)) + QStringLiteral(" AS SaleCost")
             << quantitySum(d, p, QStringLiteral("CASE WHEN l.CostPrice IS NULL THEN l.SpQty ELSE 0 END"))
                    + QStringLiteral(" AS OpenQty");
    }
    // Values are appended as each part is built, so the issues' values come before the returns',
    // matching their places in the UNION ALL.
    values += c.values;
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + fromLines(p) + c.whereClause()
        + QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
}

} // namespace

// ---- period reports ----

ListQuery period(const Dialect &d, Grouping grouping, const Filter &f)
{
    // Only Returns picks the return tables; any other type reports issues.
    const Part &p = f.type == SalesType::Returns ? Returns : Issues;
    const QString g = groupExpression(d, grouping);
    ListQuery q;
    q.select = QStringLiteral("SELECT %1 AS %2, %3 AS SpQty, %4 AS SpMoney")
                   .arg(g, labelField(grouping), quantitySum(d, p), signedSum(p, QStringLiteral("l.SpMoney")))
        + fromLines(p);
    // The date range, filters and state go into q.own and the grouping into q.tail, kept apart
    // from the select text.
    q.own.dateRange(d, QStringLiteral("h.dDate"), f.from, f.to);
    addFilters(q.own, f);
    q.own.billState(d, QStringLiteral("h.IsSH"), f.state);
    q.tail = QStringLiteral("GROUP BY ") + g;
    return q;
}

GridColumns periodColumns(Grouping grouping)
{
    const QString caption = grouping == Grouping::Day ? QStringLiteral("日期")
        : grouping == Grouping::Month                 ? QStringLiteral("月份")
                                                      : QStringLiteral("年份");
    // Day labels are typed as dates; month and year labels are plain text.
    return {{labelField(grouping), caption, grouping == Grouping::Day ? ColumnKind::Date : ColumnKind::Text, 110},
            summed({QStringLiteral("SpQty"), QStringLiteral("总销售数量"), ColumnKind::Count, 110}),
            summed({QStringLiteral("SpMoney"), QStringLiteral("总销售金额"), ColumnKind::Money, 130})};
}

QString typeCaption(Grouping grouping, SalesType type)
{
    const QString kind = type == SalesType::Returns ? QStringLiteral("销售退货") : QStringLiteral("销售出货");
    switch (grouping) {
    case Grouping::Day: return kind + QStringLiteral("日报表");
    case Grouping::Month: return kind + QStringLiteral("月报表");
    case Grouping::Year: return kind + QStringLiteral("年终报表");
    }
    return {};
}

const QStringList &stateItems()
{
    static const QStringList items{NotAudited, Audited};
    return items;
}

BillState stateOf(const QString &item)
{
    // Comparison is exact, so an empty or unknown item falls through to All.
    if (item == NotAudited)
        return BillState::NotAudited;
    if (item == Audited)
        return BillState::Audited;
    return BillState::All;
}

// ---- customer ranking ----

ListQuery customerRanking(const Dialect &d, const Filter &f)
{
    // A 1/0 flag from the audit column, compared with the dialect's true literal, lets both kinds
    // group by state as one integer column.
    const QString audited = QStringLiteral("CASE WHEN h.IsSH = %1 THEN 1 ELSE 0 END").arg(d.boolLiteral(true));
    QStringList parts;
    ListQuery q;
    // Each kind gets its own Condition with the same filters, and its values follow its part:
    // issues first, then returns, in the order of their ? marks.
    for (const Part *p : {&Issues, &Returns}) {
        Condition c;
        c.dateRange(d, QStringLiteral("h.dDate"), f.from, f.to);
        if (!f.unitCode.trimmed().isEmpty())
            c.equals(QStringLiteral("h.UnitCode"), f.unitCode.trimmed());
        c.billState(d, QStringLiteral("h.IsSH"), f.state);
        parts << QStringLiteral("SELECT h.UnitCode AS UnitCode, h.TheUnit AS TheUnit, %1 AS Audited, %2 AS SpQty, %3 AS SpMoney")
                         .arg(audited, quantitySum(d, *p), signedSum(*p, QStringLiteral("l.SpMoney")))
                + fromLines(*p) + c.whereClause() + QStringLiteral(" GROUP BY h.UnitCode, h.TheUnit, ") + audited;
        q.selectValues += c.values;
    }
    // The outer query sums both kinds per customer code, name and state. A customer with issues of
    // 100 and returns of 30 in the same state gets one row of 70.
    q.select = QStringLiteral("WITH k AS (%1) SELECT k.UnitCode AS UnitCode, k.TheUnit AS TheUnit, "
                              "CASE WHEN k.Audited = 1 THEN CAST(? AS VARCHAR(10)) ELSE CAST(? AS VARCHAR(10)) END AS SHState, "
                              "SUM(k.SpQty) AS SpQty, SUM(k.SpMoney) AS SpMoney FROM k GROUP BY k.UnitCode, k.TheUnit, k.Audited")
                   .arg(parts.join(QStringLiteral(" UNION ALL ")));
    // Appended after every condition value because the CASE's two ? marks follow the WITH body:
    // the first takes the audited text, the second the other.
    q.selectValues << Audited << NotAudited;
    return q;
}

GridColumns customerRankingColumns()
{
    return {{QStringLiteral("UnitCode"), QStringLiteral("客户简码"), ColumnKind::Text, 90},
            {QStringLiteral("TheUnit"), QStringLiteral("客户名称"), ColumnKind::Text, 160},
            {QStringLiteral("SHState"), QStringLiteral("审核状态"), ColumnKind::Text, 70},
            summed({QStringLiteral("SpQty"), QStringLiteral("销售量"), ColumnKind::Count, 100}),
            summed({QStringLiteral("SpMoney"), QStringLiteral("销售额"), ColumnKind::Money, 120})};
}

// ---- profit ----

ListQuery profit(const Dialect &d, ProfitBy by, const QDate &from, const QDate &to, CostMode mode)
{
    const ProfitShape s = shapeOf(by);
    ListQuery q;
    // Both parts append to q.selectValues in text order, issues then returns, before any other
    // value.
    const QString issues = soldPart(d, Issues, s, mode, q.selectValues, from, to);
    const QString returns = soldPart(d, Returns, s, mode, q.selectValues, from, to);
    // The cost base of each goods code in each warehouse, once, whatever number of
    // colour and size rows it has; 0 when nothing entered it. Rounded as the cost
    // price a line keeps at audit, so both modes agree until a purchase moves it.
    const QString cost = QStringLiteral("SELECT k.StockID AS StockID, k.SpCode AS SpCode, ROUND(%1, 4) AS AvgCost "
                                        "FROM StockInfo k GROUP BY k.StockID, k.SpCode")
                             .arg(Dialect::ratio(QStringLiteral("SUM(k.SpMoney)"), QStringLiteral("SUM(k.SpCosQty)")));
    // Current mode charges the whole net quantity at the average. At sale, 10 units at a stored
    // cost of 5 plus 2 without one, at an average of 6, give 50 + 2 × 6 = 62. A goods code without
    // a cost base is charged 0.
    const QString charged = mode == CostMode::AtSale
        ? QStringLiteral("s.SaleCost + s.OpenQty * COALESCE(c.AvgCost, 0)")
        : QStringLiteral("s.SpQty * COALESCE(c.AvgCost, 0)");
    QStringList inner;
    QStringList group;
    // Outer keys are read back by alias from sold, without the warehouse, so sales of one key in
    // several warehouses merge after each was costed at its own warehouse's average.
    for (const QString &k : s.outerKeys) {
        inner << QStringLiteral("s.%1 AS %1").arg(k);
        group << QStringLiteral("s.") + k;
    }
    inner << QStringLiteral("SUM(s.SpQty) AS SpQty") << QStringLiteral("SUM(s.SpMoney) AS SpMoney")
          << QStringLiteral("ROUND(SUM(%1), 4) AS Cost").arg(charged);
    const QString aggregate = QStringLiteral("SELECT ") + inner.join(QStringLiteral(", "))
        + QStringLiteral(" FROM sold s LEFT JOIN cost c ON c.StockID = s.StockID AND c.SpCode = s.SpCode GROUP BY ")
        + group.join(QStringLiteral(", "));
    // The aggregate fills the `%1` that the shape's outer select still holds.
    q.select = QStringLiteral("WITH sold AS MATERIALIZED (%1 UNION ALL %2), cost AS MATERIALIZED (%3) ")
                   .arg(issues, returns, cost)
        + s.select.arg(aggregate);
    return q;
}

GridColumns profitColumns(ProfitBy by)
{
    using K = ColumnKind;
    GridColumns c;
    QString profitCaption;
    switch (by) {
    case ProfitBy::Goods:
        c = {{QStringLiteral("SpCode"), QStringLiteral("款号款式"), K::Text, 110},
             {QStringLiteral("SpName"), QStringLiteral("商品名称"), K::Text, 140},
             {QStringLiteral("SpKg"), QStringLiteral("规格型号"), K::Text, 80},
             {QStringLiteral("SpDw"), QStringLiteral("单位"), K::Text, 50},
             {QStringLiteral("SpColor"), QStringLiteral("颜色"), K::Text, 60},
             {QStringLiteral("SpSize"), QStringLiteral("尺码"), K::Text, 60}};
        profitCaption = QStringLiteral("商品利润");
        break;
    case ProfitBy::Customer:
        c = {{QStringLiteral("CusCode"), QStringLiteral("往来单位编码"), K::Text, 100},
             {QStringLiteral("CusName"), QStringLiteral("往来单位名称"), K::Text, 160},
             {QStringLiteral("CusMan"), QStringLiteral("联系人"), K::Text, 70},
             {QStringLiteral("CusPhone"), QStringLiteral("联系电话"), K::Text, 100}};
        profitCaption = QStringLiteral("客户利润");
        break;
    case ProfitBy::Employee:
        c = {{QStringLiteral("EmpCode"), QStringLiteral("工号"), K::Text, 80},
             {QStringLiteral("EmpName"), QStringLiteral("姓名"), K::Text, 90},
             {QStringLiteral("EmpPhone"), QStringLiteral("联系电话"), K::Text, 100}};
        profitCaption = QStringLiteral("员工利润");
        break;
    }
    c << summed({QStringLiteral("SpQty"), QStringLiteral("销售总数量"), K::Count, 100})
      << summed({QStringLiteral("SpMoney"), QStringLiteral("销售总金额"), K::Money, 110});
    // AvgCost exists only in the goods shape's outer select, so only that report lists it.
    if (by == ProfitBy::Goods)
        c << summed({QStringLiteral("AvgCost"), QStringLiteral("平均成本"), K::Money, 90});
    c << summed({QStringLiteral("Cost"), QStringLiteral("销售总成本"), K::Money, 110})
      << summed({QStringLiteral("Profit"), profitCaption, K::Money, 110});
    return c;
}

const QStringList &costModeItems()
{
    static const QStringList items{QStringLiteral("按当前平均成本"), QStringLiteral("按销售时成本")};
    return items;
}

CostMode costModeOf(const QString &item)
{
    // Only the second item selects AtSale; any other text, including an unknown one, is Current.
    return item == costModeItems().at(1) ? CostMode::AtSale : CostMode::Current;
}

// ---- printing and charts ----

QString footerCaptions(const GridColumns &columns)
{
    QStringList out;
    for (const GridColumn &c : columns) {
        // Captions of summed columns, in column order and joined by commas.
        if (c.summed)
            out << c.caption;
    }
    return out.join(QLatin1Char(','));
}

ReportDataset printRows(const QSqlDatabase &db, const ListQuery &query, const GridColumns &columns,
                        const QString &name, const ListOrder &order)
{
    QStringList fields, captions;
    for (const GridColumn &c : columns) {
        fields << c.field;
        captions << c.caption;
    }
    // Only the columns' fields are selected, in the columns' order, so each read row lines up with
    // the captions.
    QSqlQuery q = Sql::exec(db, ListSql::rows(query, fields, order), query.values());
    ReportDataset read = ReportDataset::fromQuery(name, q);
    ReportDataset out(name, captions);
    // Rows are copied into a dataset whose columns are named by captions instead of the query's
    // field aliases.
    for (int r = 0; r < read.rowCount(); ++r)
        out.appendRow(read.row(r));
    return out;
}

namespace {

QString labelText(const QVariant &v)
{
    // Date values print as yyyy-MM-dd. A text that begins with yyyy-MM-dd followed by a space or T
    // keeps its first ten characters; other text is only trimmed.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return Sql::toDateTime(v).date().toString(QStringLiteral("yyyy-MM-dd"));
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]"));
    const QString s = v.toString().trimmed();
    return stamp.match(s).hasMatch() ? s.left(10) : s;
}

} // namespace

ChartData chart(const QSqlDatabase &db, const ListQuery &query, const QString &labelField,
                const QString &valueField, const ListOrder &order, ChartData::Kind kind, int top)
{
    // labelField may list several fields separated by commas. They are selected before the value
    // field, so the value sits at index labelFields.size().
    const QStringList labelFields = labelField.split(QLatin1Char(','));
    QSqlQuery q = Sql::exec(db, ListSql::rows(query, QStringList(labelFields) << valueField, order), query.values());
    QStringList labels;
    QList<double> values;
    const int valueColumn = int(labelFields.size());
    while (q.next()) {
        QStringList parts;
        for (int c = 0; c < valueColumn; ++c) {
            const QString t = labelText(q.value(c));
            // Empty parts are left out, so a row with a blank field gets no doubled space in its
            // label.
            if (!t.isEmpty())
                parts << t;
        }
        labels << parts.join(QLatin1Char(' '));
        values << q.value(valueColumn).toDouble();
    }
    // With top > 0, ChartData::ranked builds the result; otherwise every row is kept in query
    // order. The kind is set in both cases.
    ChartData out = top > 0 ? ChartData::ranked(labels, values, top) : ChartData{};
    if (top <= 0) {
        out.labels = labels;
        out.values = values;
    }
    out.kind = kind;
    return out;
}

} // namespace SalesReports
