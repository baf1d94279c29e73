/*
 * Loads one style's row, its variants and, when asked, one warehouse's stock into a colour-by-size
 * table held in memory, where an editor sets quantities and reads totals and the picked lines.
 * load ranks the distinct colours and sizes, sizes a flat cell list rows × columns and marks the
 * cells that are variants. Every reader goes through cell(), which gives nullptr outside the
 * table, so readers return a zero Money instead of failing. Quantities stay in the object until
 * picked() turns them into PickedGoods lines.
 */
#include "colorsizegrid.h"

#include "catalogueorder.h"
#include "lterror.h"
#include "tdm.h"

#include <QHash>
#include <algorithm>

namespace {

// Names in the order of their rank in the shop's list; names the list lacks keep the
// order the style's variants were entered in.
QStringList ordered(QList<std::pair<QString, std::pair<qint64, int>>> names)
{
    // The key is the pair (rank in the shop's list, entry index of the first variant row that
    // named it). Entry indexes are distinct, so names with equal rank keep the order they were
    // first met.
    std::stable_sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    QStringList out;
    for (const auto &n : names)
        out << n.first;
    return out;
}

} // namespace

ColorSizeGrid ColorSizeGrid::load(const Tdm &dm, const QString &spCode, int ckId)
{
    ColorSizeGrid g;
    QSqlQuery s = dm.exec(QStringLiteral("SELECT SpCode, SpName, SpKg, SpDw, SpPrice, SpOutPrice FROM ZlSpInfo WHERE SpCode = ?"),
        { spCode.trimmed() });
    if (!s.next())
        throw LtError(BillMessages::NotFound);
    g.m_style.spCode = s.value(0).toString().trimmed();
    g.m_style.spName = s.value(1).toString().trimmed();
    g.m_style.spKg = s.value(2).toString().trimmed();
    g.m_style.spDw = s.value(3).toString().trimmed();
    g.m_style.spPrice = Money::fromVariant(s.value(4));
    g.m_style.spOutPrice = Money::fromVariant(s.value(5));

    // Both ranks are computed in SQL for every variant row, and only a name's first row is kept
    // below. ORDER BY SH fixes the entry order used to break ties.
    QSqlQuery v = dm.exec(QStringLiteral("SELECT SpColor, SpSize, %1, %2 FROM ZlSpInfo_2 WHERE SpCode = ? ORDER BY SH")
                              .arg(CatalogueOrder::rankOf(CatalogueOrder::colors(), QStringLiteral("ZlSpInfo_2.SpColor")),
                                  CatalogueOrder::rankOf(CatalogueOrder::sizes(), QStringLiteral("ZlSpInfo_2.SpSize"))),
        { g.m_style.spCode });
    QList<std::pair<QString, std::pair<qint64, int>>> colors, sizes;
    QList<std::pair<QString, QString>> variants;
    int entry = 0;
    while (v.next()) {
        const QString color = v.value(0).toString().trimmed();
        const QString size = v.value(1).toString().trimmed();
        variants << std::pair { color, size };
        // Each name is recorded once, with the rank and entry index of its first appearance.
        if (std::none_of(colors.begin(), colors.end(), [&](const auto &c) { return c.first == color; }))
            colors << std::pair { color, std::pair { v.value(2).toLongLong(), entry } };
        if (std::none_of(sizes.begin(), sizes.end(), [&](const auto &c) { return c.first == size; }))
            sizes << std::pair { size, std::pair { v.value(3).toLongLong(), entry } };
        ++entry;
    }
    g.m_colors = ordered(colors);
    g.m_sizes = ordered(sizes);
    // Every colour and size pair gets a cell, whether it is a variant or not. With 6 colours and 8
    // sizes there are 48 cells, and colour 2, size 3 is at index 2 * 8 + 3 = 19.
    g.m_cells.resize(g.m_colors.size() * g.m_sizes.size());
    for (const auto &[color, size] : variants)
        g.m_cells[g.m_colors.indexOf(color) * g.m_sizes.size() + g.m_sizes.indexOf(size)].exists = true;

    // A negative warehouse id skips the stock query, so every stock stays zero.
    if (ckId >= 0) {
        QSqlQuery q = dm.exec(
            QStringLiteral("SELECT SpColor, SpSize, SpCount FROM StockInfo WHERE StockID = ? AND SpCode = ?"),
            { ckId, g.m_style.spCode });
        while (q.next()) {
            const qsizetype row = g.m_colors.indexOf(q.value(0).toString().trimmed());
            const qsizetype column = g.m_sizes.indexOf(q.value(1).toString().trimmed());
            // A stock row of a pair that is no variant (any more) has no cell to show it in.
            if (row >= 0 && column >= 0 && g.m_cells.at(row * g.m_sizes.size() + column).exists)
                g.m_cells[row * g.m_sizes.size() + column].stock = Money::fromVariant(q.value(2));
        }
    }
    return g;
}

const ColorSizeGrid::Cell *ColorSizeGrid::cell(int row, int column) const
{
    // This bounds check makes every public reader accept coordinates outside the table.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return &m_cells.at(row * columnCount() + column);
}

bool ColorSizeGrid::exists(int row, int column) const
{
    const Cell *c = cell(row, column);
    return c && c->exists;
}

Money ColorSizeGrid::stock(int row, int column) const
{
    const Cell *c = cell(row, column);
    return c ? c->stock : Money();
}

Money ColorSizeGrid::quantity(int row, int column) const
{
    const Cell *c = cell(row, column);
    return c ? c->qty : Money();
}

bool ColorSizeGrid::setQuantity(int row, int column, Money qty)
{
    const Cell *c = cell(row, column);
    // cell() serves only for the check, since it returns a const pointer. The write goes through
    // m_cells.
    if (!c || qty < Money() || (!c->exists && !qty.isZero()))
        return false;
    m_cells[row * columnCount() + column].qty = qty;
    return true;
}

void ColorSizeGrid::clearQuantities()
{
    for (Cell &c : m_cells)
        c.qty = Money();
}

Money ColorSizeGrid::rowTotal(int row) const
{
    Money sum;
    // Summing through quantity() makes a row outside the table total zero.
    for (int column = 0; column < columnCount(); ++column)
        sum += quantity(row, column);
    return sum;
}

Money ColorSizeGrid::columnTotal(int column) const
{
    Money sum;
    for (int row = 0; row < rowCount(); ++row)
        sum += quantity(row, column);
    return sum;
}

Money ColorSizeGrid::total() const
{
    Money sum;
    for (const Cell &c : m_cells)
        sum += c.qty;
    return sum;
}

QList<PickedGoods> ColorSizeGrid::picked() const
{
    QList<PickedGoods> out;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const Cell *c = cell(row, column);
            // Cells that are not variants, or that hold zero, are skipped, so only order lines
            // come out, row by row.
            if (!c->exists || c->qty.isZero())
                continue;
            // Copying the style carries its code, name, unit and prices into each line. Colour,
            // size and quantity are then set per cell.
            PickedGoods p = m_style;
            p.spColor = m_colors.at(row);
            p.spSize = m_sizes.at(column);
            p.spQty = c->qty;
            out << p;
        }
    }
    return out;
}

int entryWarehouse(const Bill &bill)
{
    return bill.kind().isTransfer() ? bill.header.outCk : bill.header.ckId;
}
