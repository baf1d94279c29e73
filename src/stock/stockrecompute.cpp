#include "stockrecompute.h"

#include "documentkinds.h"
#include "sql.h"
#include "tdm.h"

#include <QStringList>

namespace {

// One signed part: a document kind's lines on one warehouse column.
struct Part
{
    QString header, lines, warehouse;
    int sign;
    bool cost;
};

QList<Part> parts()
{
    QList<Part> out;
    for (const DocumentKind &k : documentKinds()) {
        if (!k.postsStock())
            continue;
        if (k.isTransfer()) {
            out << Part{k.header, k.lines, QStringLiteral("InCK"), +1, true};
            out << Part{k.header, k.lines, QStringLiteral("OutCK"), -1, false};
        } else {
            out << Part{k.header, k.lines, QStringLiteral("CKid"), k.stockSign, k.changesCost};
        }
    }
    // Settled POS sales take their quantities out of the register's warehouse.
    out << Part{QStringLiteral("SXPOS"), QStringLiteral("SXPOS_2"), QStringLiteral("CKid"), -1, false};
    return out;
}

QString partSql(const Dialect &d, const Part &p)
{
    const QString qty = p.sign < 0 ? QStringLiteral("0 - CAST(SUM(l.SpQty) AS NUMERIC)")
                                   : QStringLiteral("CAST(SUM(l.SpQty) AS NUMERIC)");
    const QString money = p.sign < 0 ? QStringLiteral("0 - CAST(SUM(l.SpMoney) AS NUMERIC)")
                                     : QStringLiteral("CAST(SUM(l.SpMoney) AS NUMERIC)");
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC)");
    return QStringLiteral(
        "SELECT h.%1 AS StockID, TRIM(l.SpCode) AS SpCode, COALESCE(TRIM(l.SpColor), '') AS SpColor, "
        "COALESCE(TRIM(l.SpSize), '') AS SpSize, %2 AS Qty, %3 AS CosQty, %4 AS Amount, %5 AS HasCost "
        "FROM %6 l JOIN %7 h ON h.BillCode = l.BillCode "
        "WHERE h.IsSH = %8 AND TRIM(l.SpCode) <> '' "
        "GROUP BY h.%1, TRIM(l.SpCode), COALESCE(TRIM(l.SpColor), ''), COALESCE(TRIM(l.SpSize), '')")
        .arg(p.warehouse, qty, p.cost ? qty : zero, p.cost ? money : zero, p.cost ? QStringLiteral("1") : QStringLiteral("0"),
             p.lines, p.header, d.boolLiteral(true));
}

// WITH parts, totals: the CTEs every run starts from.
QString withTotals(const Dialect &d)
{
    QStringList unionParts;
    for (const Part &p : parts())
        unionParts << partSql(d, p);
    return QStringLiteral(
        "WITH parts AS (%1), "
        "totals AS (SELECT StockID, SpCode, SpColor, SpSize, ROUND(SUM(Qty), 4) AS SpCount, "
        "ROUND(SUM(CosQty), 4) AS SpCosQty, ROUND(SUM(Amount), 4) AS SpMoney, MAX(HasCost) AS HasCost "
        "FROM parts GROUP BY StockID, SpCode, SpColor, SpSize) ")
        .arg(unionParts.join(QStringLiteral(" UNION ALL ")));
}

// Writes the totals into StockInfo: new keys get every column as posting would
// make them (cost columns empty when no cost ever entered), existing keys get
// `update`. "WHERE TRUE" keeps SQLite from reading ON CONFLICT as a join constraint.
void upsert(Tdm &dm, const QString &update)
{
    dm.exec(withTotals(dm.dialect())
        + QStringLiteral(
            "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) "
            "SELECT StockID, SpCode, SpColor, SpSize, SpCount, "
            "CASE WHEN HasCost = 1 THEN SpCosQty END, CASE WHEN HasCost = 1 THEN SpMoney END "
            "FROM totals WHERE TRUE "
            "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET ")
        + update);
}

} // namespace

namespace StockRecompute {

QString totalsSql(Tdm &dm)
{
    return withTotals(dm.dialect()) + QStringLiteral("SELECT * FROM totals");
}

void quantities(Tdm &dm)
{
    Transaction tr(dm.db(), dm.dialect());
    // Keys left without any audited movement stay at zero; the others are overwritten.
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpCount = 0 WHERE SpCount IS NULL OR SpCount <> 0"));
    upsert(dm, QStringLiteral("SpCount = excluded.SpCount"));
    tr.commit();
}

void costs(Tdm &dm)
{
    Transaction tr(dm.db(), dm.dialect());
    // Empty cost columns stay empty, as posting leaves them for keys only ever issued.
    dm.exec(QStringLiteral("UPDATE StockInfo SET SpCosQty = 0, SpMoney = 0 "
                           "WHERE SpCosQty <> 0 OR SpMoney <> 0"));
    upsert(dm, QStringLiteral("SpCosQty = COALESCE(excluded.SpCosQty, StockInfo.SpCosQty), "
                              "SpMoney = COALESCE(excluded.SpMoney, StockInfo.SpMoney)"));
    tr.commit();
}

} // namespace StockRecompute
