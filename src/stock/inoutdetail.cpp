/*
 * Builds the SQL for the goods in/out detail. Each Part joins one document kind's lines to their
 * header on BillCode and gives the quantity a sign. query() repeats the same filters inside every
 * part, so each part is filtered on its own, and joins the parts with UNION ALL. Bound values are
 * collected in the order their placeholders appear in the text. listQuery wraps the union so a
 * list page can use it as its own select. fields() and titles() name and label the columns of the
 * result.
 */
#include "inoutdetail.h"

#include "tdm.h"

#include <QSqlQuery>

namespace InOutDetail {

namespace {

// One SELECT of the union: document kind label, header and line tables, the header's warehouse
// column, and +1 or -1 for the direction of the stock change.
struct Part
{
    const char *type;
    const char *header;
    const char *lines;
    const char *warehouse;
    int sign;
};

// The transfer kind appears twice, once for InCK as +1 and once for OutCK as -1, so each transfer
// line gives one row for each warehouse.
const Part kParts[] = {
    {"采购入库单", "CKJH", "CKJH_2", "CKid", +1},
    {"采购退货单", "CKTH", "CKTH_2", "CKid", -1},
    {"销售出货单", "SXCH", "SXCH_2", "CKid", -1},
    {"销售退货单", "SXTH", "SXTH_2", "CKid", +1},
    {"仓库调拨单", "CKDB", "CKDB_2", "InCK", +1},
    {"仓库调拨单", "CKDB", "CKDB_2", "OutCK", -1},
    {"其它入库单", "SPRK", "SPRK_2", "CKid", +1},
    {"其它出库单", "SPCK", "SPCK_2", "CKid", -1},
    {"前台POS单据", "SXPOS", "SXPOS_2", "CKid", -1},
    {"库存盘点单", "KCPD", "KCPD_2", "CKid", +1},
};

} // namespace

const QStringList &fields()
{
    // Same order as the column aliases in query's SELECT, and index by index with titles().
    static const QStringList f{"StockID", "BillCode", "dDate", "BillType", "SHState", "SpQty",
                               "SpCode", "SpName", "SpKg", "SpColor", "SpSize"};
    return f;
}

const QStringList &titles()
{
    static const QStringList t{"仓库ID", "单据编号", "业务日期", "单据类型", "审核状态", "库存变动",
                               "款号款式", "商品名称", "规格型号", "颜色", "尺码"};
    return t;
}

Condition query(Tdm &dm, const Filter &f)
{
    const Dialect &d = dm.dialect();
    Condition out;
    QStringList parts;
    for (const Part &p : kParts) {
        // The same column gives the StockID output and is the one the warehouse filter tests, so a
        // transfer is matched on each side.
        const QString wh = QStringLiteral("h.") + QLatin1String(p.warehouse);
        Condition c;
        // A fresh Condition for each part, because each part's placeholders need their own copy of
        // the filter values.
        c.dateRange(d, QStringLiteral("h.dDate"), f.from, f.to);
        c.billState(d, QStringLiteral("h.IsSH"), f.state);
        if (!f.spCode.isEmpty())
            c.equals(QStringLiteral("l.SpCode"), f.spCode);
        if (!f.spName.isEmpty())
            c.equals(QStringLiteral("l.SpName"), f.spName);
        if (!f.spKg.isEmpty())
            c.equals(QStringLiteral("l.SpKg"), f.spKg);
        if (!f.spColor.isEmpty())
            c.equals(QStringLiteral("l.SpColor"), f.spColor);
        if (!f.spSize.isEmpty())
            c.equals(QStringLiteral("l.SpSize"), f.spSize);
        // A stockId of 0 adds no warehouse condition.
        if (f.stockId != 0)
            c.equals(wh, f.stockId);
        // A negative sign subtracts from 0, e.g. a sale line of 5 shows as -5.
        const QString qty = p.sign < 0 ? QStringLiteral("0 - CAST(l.SpQty AS NUMERIC)") : QStringLiteral("CAST(l.SpQty AS NUMERIC)");
        // The SELECT list holds three placeholders before the WHERE clause: the kind label, then
        // the audited text and the unaudited text for the CASE.
        parts << QStringLiteral("SELECT %1 AS StockID, h.BillCode AS BillCode, h.dDate AS dDate, "
                                "CAST(? AS VARCHAR(20)) AS BillType, CASE WHEN h.IsSH = %2 THEN ? ELSE ? END AS SHState, "
                                "%3 AS SpQty, l.SpCode AS SpCode, l.SpName AS SpName, l.SpKg AS SpKg, "
                                "l.SpColor AS SpColor, l.SpSize AS SpSize FROM %4 l JOIN %5 h ON h.BillCode = l.BillCode")
                         .arg(wh, d.boolLiteral(true), qty, QLatin1String(p.lines), QLatin1String(p.header))
            + c.whereClause();
        // Pushed in placeholder order, so each part adds its three labels and then its own
        // condition values.
        out.values << QString::fromUtf8(p.type) << QStringLiteral("已审核") << QStringLiteral("未审核");
        out.values += c.values;
    }
    out.sql = parts.join(QStringLiteral(" UNION ALL "));
    return out;
}

ListQuery listQuery(Tdm &dm, const Filter &filter)
{
    const Condition c = query(dm, filter);
    // The union's values come first in the text, before any condition the page adds.
    ListQuery q;
    // Wrapping the union as the derived table io lets a page add conditions on the result columns,
    // whose values bind after selectValues.
    q.select = QStringLiteral("SELECT * FROM (%1) io").arg(c.sql);
    q.selectValues = c.values;
    return q;
}

} // namespace InOutDetail
