/*
 * Finds the goods variants behind a scanned or typed barcode and writes a single match into a
 * bill. lookupBarcode first runs the pickers' goods select with only an equality on the barcode,
 * and falls back to the pickers' own search when that returns nothing. pickedOf turns a row into a
 * line fill of quantity 1, and scan chains the two, so a scan writes a row only when exactly one
 * variant answers.
 */
#include "billentry.h"

#include "tdm.h"

namespace BillEntry {

QList<Pickers::GoodsRow> lookupBarcode(Tdm &dm, const QString &text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return {};
    // The lookup's own select, with an equality the index answers.
    ListQuery exact = Pickers::goodsLookup(dm.dialect(), code, Pickers::GoodsLookup::Barcode);
    // The condition the lookup built for the text is replaced, so the equality below is the only
    // filter and the code is its one bound value.
    exact.filter = {};
    exact.filter.andWhere(QStringLiteral("b.SpSn = ?"), {code});
    const QStringList &fields = Pickers::goodsRowFields();
    QSqlQuery q(dm.db());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(ListSql::rows(exact, fields) + QStringLiteral(" ORDER BY lq.SpCode, lq.SH")))
        throw DbError(q.lastError(), false);
    for (const QVariant &v : exact.values())
        q.addBindValue(Sql::bindable(v));
    if (!q.exec())
        throw DbError(q.lastError(), false);
    QList<Pickers::GoodsRow> rows;
    while (q.next())
        rows << Pickers::goodsRowOf([&](const QString &field) { return q.value(int(fields.indexOf(field))); });
    if (!rows.isEmpty())
        return rows;
    return Pickers::findGoods(dm, code, Pickers::GoodsLookup::Barcode);
}

PickedGoods pickedOf(const Pickers::GoodsRow &row)
{
    PickedGoods g;
    g.spCode = row.spCode;
    g.spName = row.spName;
    g.spKg = row.spKg;
    g.spDw = row.spDw;
    g.spPrice = row.spPrice;
    g.spOutPrice = row.spOutPrice;
    g.spColor = row.spColor;
    g.spSize = row.spSize;
    g.spQty = Money(1);
    return g;
}

int scan(Tdm &dm, Bill &bill, const QString &text, QList<Pickers::GoodsRow> *found)
{
    const QList<Pickers::GoodsRow> rows = lookupBarcode(dm, text);
    if (found)
        *found = rows;
    // No match and several matches both give -1; found still holds the rows for the chooser.
    if (rows.size() != 1)
        return -1;
    return bill.fillScanned(pickedOf(rows.first()));
}

} // namespace BillEntry
