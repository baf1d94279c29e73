/*
 * Fills the lines of a stock-take bill so that each variant (code, colour, size) has at most one
 * line, found through bill.lineOf. A new line takes its quantity on record from the bill's
 * warehouse header.ckId, and its counted quantity starts blank. The pdQtyBlank flag separates "not
 * yet counted" from "counted 0". count replaces the blank value or adds to an existing count.
 * Every public call ends with bill.recalc, so the bill's totals follow the changed lines.
 */
#include "stocktake.h"

#include "billlookup.h"
#include "classtree.h"
#include "sql.h"
#include "tdm.h"

#include <QSqlQuery>

namespace {

void writeVariant(BillLine &l, const PickedGoods &g)
{
    l.spCode = g.spCode.trimmed();
    l.spName = g.spName.trimmed();
    l.spColor = g.spColor.trimmed();
    l.spSize = g.spSize.trimmed();
    l.spKg = g.spKg.trimmed();
    l.spDw = g.spDw.trimmed();
}

// A new line of the variant in the first empty row from `from` on.
int addLine(Tdm &dm, Bill &bill, const PickedGoods &g, int from)
{
    // The stock is read per call, so a line's quantity on record reflects the warehouse at the
    // moment the variant is first entered.
    const Money onRecord = BillLookup::stockOf(dm, bill.header.ckId, g.spCode, g.spColor, g.spSize);
    const int row = bill.emptyRow(from);
    BillLine &l = bill.lines[row];
    writeVariant(l, g);
    l.spSysQty = onRecord;
    // Blank rather than 0: uncounted and countAsZero rely on this flag to find lines the counter
    // has not touched.
    l.pdQtyBlank = true;
    l.spPdQty = Money();
    return row;
}

void count(BillLine &l, const Money &qty)
{
    // The first count replaces the blank value and later counts add to it. Scanning one variant
    // three times gives 1, then 2, then 3.
    l.spPdQty = l.pdQtyBlank ? qty : l.spPdQty + qty;
    l.pdQtyBlank = false;
}

} // namespace

namespace StockTake {

QList<int> pick(Tdm &dm, Bill &bill, const QList<PickedGoods> &picked, int startRow, bool withCounts)
{
    QList<int> rows;
    // A negative start row is treated as row 0.
    int from = std::max(0, startRow);
    for (const PickedGoods &g : picked) {
        int row = bill.lineOf(g.spCode, g.spColor, g.spSize);
        if (row < 0) {
            row = addLine(dm, bill, g, from);
            // The next new variant is placed from the row after this one, so new variants fill
            // rows in picked order. Variants already on the bill leave `from` unchanged.
            from = row + 1;
            if (withCounts)
                count(bill.lines[row], g.spQty);
        } else if (withCounts) {
            // With counts, an existing line adds the picked quantity. A line counted 5 picked
            // again with 3 becomes 8.
            count(bill.lines[row], g.spQty);
        }
        rows << row;
    }
    bill.recalc();
    return rows;
}

int scan(Tdm &dm, Bill &bill, const PickedGoods &goods)
{
    int row = bill.lineOf(goods.spCode, goods.spColor, goods.spSize);
    // A scanned new variant takes the first empty row from the top.
    if (row < 0)
        row = addLine(dm, bill, goods, 0);
    count(bill.lines[row], Money(1));
    bill.recalc();
    return row;
}

QList<int> loadWarehouse(Tdm &dm, Bill &bill, int classId)
{
    Condition c;
    c.equals(QStringLiteral("s.StockID"), bill.header.ckId);
    // Rows with negative stock on record are loaded too; only exact zeros are left out.
    c.andWhere(QStringLiteral("s.SpCount <> 0"));
    // A classId of 0 or below adds no class condition and loads every class.
    if (classId > 0)
        c.andWhere(ClassTree::filter(dm, ClassTree::table(QStringLiteral("ZlSpClass")), classId, QStringLiteral("a.ClassID")));
    // In the order of the goods list: style, then its colours and sizes as entered.
    QSqlQuery q = Sql::exec(dm.db(),
        QStringLiteral("SELECT s.SpCode, a.SpName, a.SpKg, a.SpDw, s.SpColor, s.SpSize, s.SpCount FROM StockInfo s "
                       "INNER JOIN ZlSpInfo a ON a.SpCode = s.SpCode "
                       "LEFT JOIN ZlSpInfo_2 b ON b.SpCode = s.SpCode AND b.SpColor = s.SpColor AND b.SpSize = s.SpSize%1 "
                       "ORDER BY s.SpCode, b.SH, s.SpColor, s.SpSize")
            .arg(c.whereClause()),
        c.values);
    QList<int> rows;
    int from = 0;
    while (q.next()) {
        PickedGoods g;
        g.spCode = q.value(0).toString().trimmed();
        g.spName = q.value(1).toString().trimmed();
        g.spKg = q.value(2).toString().trimmed();
        g.spDw = q.value(3).toString().trimmed();
        g.spColor = q.value(4).toString().trimmed();
        g.spSize = q.value(5).toString().trimmed();
        // Variants already on the bill are skipped, not refreshed. Their quantity on record stays
        // as entered.
        if (bill.lineOf(g.spCode, g.spColor, g.spSize) >= 0)
            continue;
        const int row = bill.emptyRow(from);
        BillLine &l = bill.lines[row];
        writeVariant(l, g);
        // The quantity on record comes from the same query's SpCount, not from a second stockOf
        // lookup.
        l.spSysQty = Money::fromVariant(q.value(6));
        l.pdQtyBlank = true;
        rows << row;
        from = row + 1;
    }
    bill.recalc();
    return rows;
}

void refreshOnRecord(Tdm &dm, Bill &bill)
{
    // Counted quantities and blank flags are left as they were; only the quantities on record
    // change.
    for (BillLine &l : bill.lines)
        if (l.hasGoods())
            l.spSysQty = BillLookup::stockOf(dm, bill.header.ckId, l.spCode, l.spColor, l.spSize);
    bill.recalc();
}

QList<int> uncounted(const Bill &bill)
{
    QList<int> rows;
    for (int i = 0; i < bill.lines.size(); ++i)
        if (bill.lines.at(i).hasGoods() && bill.lines.at(i).pdQtyBlank)
            rows << i;
    return rows;
}

void countAsZero(Bill &bill)
{
    // After this loop, uncounted(bill) is empty.
    for (int row : uncounted(bill)) {
        bill.lines[row].spPdQty = Money();
        bill.lines[row].pdQtyBlank = false;
    }
    bill.recalc();
}

} // namespace StockTake
