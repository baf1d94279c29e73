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

const QString Changes = QStringLiteral("StockChanges");
const QString SameKey = QStringLiteral("c.StockID = StockInfo.StockID AND c.SpCode = StockInfo.SpCode "
                                       "AND c.SpColor = StockInfo.SpColor AND c.SpSize = StockInfo.SpSize");

// `a` and `b` differ, an empty value differing from every number.
QString differs(const QString &a, const QString &b)
{
    return QStringLiteral("(%1 IS NULL OR %2 IS NULL OR %1 <> %2)").arg(a, b);
}

// The stock rows one run must change, found in one pass that sets the documents'
// totals beside the stock table (a full join: keys with movements but no row yet,
// rows without any audited movement, and rows whose figures differ). Kept in a
// temporary table so that the writes touch only those rows: on a sound stock
// table it is empty and nothing is rewritten.
class ChangesTable
{
public:
    // `changed` selects the rows to change; it reads the totals as t and the
    // stock row as s (s.StockID IS NULL: no row yet, t.StockID IS NULL: no movement).
    ChangesTable(Tdm &dm, const QString &changed)
        : m_dm(dm)
    {
        drop();
        // Unprepared: PostgreSQL prepares no DDL. CREATE TABLE … AS also lets
        // PostgreSQL read the documents in parallel, which an INSERT … SELECT may not.
        Sql::run(dm.db(), QStringLiteral("CREATE TEMPORARY TABLE %1 AS ").arg(Changes) + withTotals(dm.dialect())
                              + QStringLiteral(
                                  "SELECT COALESCE(t.StockID, s.StockID) AS StockID, COALESCE(t.SpCode, s.SpCode) AS SpCode, "
                                  "COALESCE(t.SpColor, s.SpColor) AS SpColor, COALESCE(t.SpSize, s.SpSize) AS SpSize, "
                                  "t.SpCount, t.SpCosQty, t.SpMoney, COALESCE(t.HasCost, 0) AS HasCost, "
                                  "CASE WHEN s.StockID IS NULL THEN 1 ELSE 0 END AS IsNew "
                                  "FROM totals t FULL JOIN StockInfo s ON s.StockID = t.StockID AND s.SpCode = t.SpCode "
                                  "AND s.SpColor = t.SpColor AND s.SpSize = t.SpSize WHERE ")
                              + changed);
    }
    ~ChangesTable()
    {
        try {
            drop();
        } catch (...) {
            // Left for the end of the session; it is temporary.
        }
    }

    // Existing rows take `update` (reading the change as c); new keys get every
    // column as posting would make them (cost columns empty when no cost ever entered).
    void write(const QString &update)
    {
        m_dm.exec(QStringLiteral("UPDATE StockInfo SET %1 FROM %2 c WHERE %3 AND c.IsNew = 0").arg(update, Changes, SameKey));
        m_dm.exec(QStringLiteral(
            "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) "
            "SELECT StockID, SpCode, SpColor, SpSize, SpCount, "
            "CASE WHEN HasCost = 1 THEN SpCosQty END, CASE WHEN HasCost = 1 THEN SpMoney END "
            "FROM %1 WHERE IsNew = 1").arg(Changes));
    }

private:
    void drop() { Sql::run(m_dm.db(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(Changes)); }

    Tdm &m_dm;
};

} // namespace

namespace StockRecompute {

QString totalsSql(Tdm &dm)
{
    return withTotals(dm.dialect()) + QStringLiteral("SELECT * FROM totals");
}

void quantities(Tdm &dm)
{
    Transaction tr(dm.db(), dm.dialect());
    // Rows without any audited movement go to zero; the others take their total.
    ChangesTable changes(dm, QStringLiteral("s.StockID IS NULL OR (t.StockID IS NULL AND (s.SpCount IS NULL OR s.SpCount <> 0)) "
                                            "OR (t.StockID IS NOT NULL AND ")
                                 + differs(QStringLiteral("s.SpCount"), QStringLiteral("t.SpCount")) + QStringLiteral(")"));
    changes.write(QStringLiteral("SpCount = COALESCE(c.SpCount, 0)"));
    tr.commit();
}

void costs(Tdm &dm)
{
    Transaction tr(dm.db(), dm.dialect());
    // Rows without a costed movement go to zero where they hold a cost; empty cost
    // columns stay empty, as posting leaves them for keys only ever issued.
    ChangesTable changes(dm, QStringLiteral("s.StockID IS NULL "
                                            "OR (COALESCE(t.HasCost, 0) = 0 AND (s.SpCosQty <> 0 OR s.SpMoney <> 0)) "
                                            "OR (t.HasCost = 1 AND (")
                                 + differs(QStringLiteral("s.SpCosQty"), QStringLiteral("t.SpCosQty")) + QStringLiteral(" OR ")
                                 + differs(QStringLiteral("s.SpMoney"), QStringLiteral("COALESCE(t.SpMoney, 0)"))
                                 + QStringLiteral("))"));
    changes.write(QStringLiteral("SpCosQty = CASE WHEN c.HasCost = 1 THEN c.SpCosQty ELSE 0 END, "
                                 "SpMoney = CASE WHEN c.HasCost = 1 THEN COALESCE(c.SpMoney, 0) ELSE 0 END"));
    tr.commit();
}

} // namespace StockRecompute
