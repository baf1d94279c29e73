/*
 * Builds the table of header totals and the line sums behind them once, and rewrites a stored
 * header from its lines with one UPDATE. build walks documentKinds() and adds the POS ticket
 * tables itself; stock-take kinds get no entry. all() keeps the list in a function-local static,
 * so the pointers of() returns stay valid for the program's life. refresh finds the table by name
 * and does nothing when none matches.
 */
#include "billtotals.h"

#include "tdm.h"

namespace BillTotals {

namespace {

// Rounded as the program's own arithmetic rounds, so a header written from a
// recalculated bill and one written from its stored lines are the same value.
QString sumOf(const QString &column)
{
    // SUM over no lines is NULL, so COALESCE makes a bill without lines total 0 rather than
    // clearing the header column.
    return QStringLiteral("ROUND(CAST(COALESCE(SUM(%1), 0) AS NUMERIC), 4)").arg(column);
}

QList<Definition> build()
{
    QList<Definition> out;
    for (const DocumentKind &k : documentKinds()) {
        Definition d{k.header, k.lines, {}};
        switch (k.layout) {
        case LineLayout::Priced:
        case LineLayout::Plain:
            d.columns = {{QStringLiteral("BillMoney"), sumOf(QStringLiteral("SpMoney"))},
                         {QStringLiteral("BillQty"), sumOf(QStringLiteral("SpQty"))}};
            break;
        case LineLayout::Settlement:
            d.columns = {{QStringLiteral("GetedMoney"), sumOf(QStringLiteral("ThisGet"))}};
            break;
        case LineLayout::Fee:
            d.columns = {{QStringLiteral("BillMoney"), sumOf(QStringLiteral("FeeMoney"))}};
            break;
        case LineLayout::StockTake:
            // continue skips the append below, so stock-take headers have no Definition and of()
            // returns nullptr for them.
            continue;
        }
        out << d;
    }
    out << Definition{QStringLiteral("SXPOS"), QStringLiteral("SXPOS_2"),
                      {{QStringLiteral("BillYsMoney"), sumOf(QStringLiteral("SpMoney"))},
                       {QStringLiteral("BillQty"), sumOf(QStringLiteral("SpQty"))}}};
    return out;
}

} // namespace

const QList<Definition> &all()
{
    static const QList<Definition> definitions = build();
    return definitions;
}

const Definition *of(const QString &headerTable)
{
    // The header table name matches in any letter case, and the first match wins.
    for (const Definition &d : all())
        if (d.headerTable.compare(headerTable, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const Definition *of(BillKind kind)
{
    return of(documentKind(kind).header);
}

void refresh(Tdm &dm, const QString &headerTable, const QString &billCode)
{
    const Definition *d = of(headerTable);
    if (!d)
        return;
    QStringList sets;
    QVariantList values;
    for (const Column &c : d->columns) {
        // Each column is its own subquery with its own placeholder, so values carries one billCode
        // per column plus one for the outer WHERE: a priced bill sets two columns and binds three
        // values.
        sets << QStringLiteral("%1 = (SELECT %2 FROM %3 WHERE BillCode = ?)").arg(c.header, c.sum, d->linesTable);
        values << billCode.trimmed();
    }
    values << billCode.trimmed();
    dm.exec(QStringLiteral("UPDATE %1 SET %2 WHERE BillCode = ?").arg(d->headerTable, sets.join(QStringLiteral(", "))),
            values);
}

} // namespace BillTotals
