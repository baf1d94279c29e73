#pragma once

#include "bill.h"
#include "money.h"

#include <QList>
#include <QStringList>

class Tdm;

// One style as a table of its colours (rows) by its sizes (columns), the way a
// wholesaler writes an order: each cell that is a variant of the style shows the
// stock of the bill's warehouse and takes a quantity; cells without a variant take
// none. Colours and sizes follow the shop's order of its colour and size lists.
class ColorSizeGrid
{
public:
    // The style `spCode` with the stock of warehouse `ckId` (no stock when < 0).
    // Throws LtError when the style does not exist.
    static ColorSizeGrid load(const Tdm &dm, const QString &spCode, int ckId);

    // The style as the picker hands it over (no colour, size or quantity).
    const PickedGoods &style() const { return m_style; }
    const QStringList &colors() const { return m_colors; }
    const QStringList &sizes() const { return m_sizes; }
    int rowCount() const { return int(m_colors.size()); }
    int columnCount() const { return int(m_sizes.size()); }
    bool isEmpty() const { return m_colors.isEmpty(); }

    bool exists(int row, int column) const;
    Money stock(int row, int column) const;
    Money quantity(int row, int column) const;
    // False, and nothing changes, for a cell outside the table, a cell without a
    // variant (unless the quantity is 0) or a negative quantity.
    bool setQuantity(int row, int column, Money qty);
    void clearQuantities();

    Money rowTotal(int row) const;
    Money columnTotal(int column) const;
    Money total() const;

    // The cells with a quantity, colour by colour and within a colour size by size,
    // ready for Bill::fillPicked.
    QList<PickedGoods> picked() const;

private:
    struct Cell
    {
        bool exists = false;
        Money stock, qty;
    };
    const Cell *cell(int row, int column) const;

    PickedGoods m_style;
    QStringList m_colors, m_sizes;
    QList<Cell> m_cells; // row by row
};

// The warehouse whose stock a bill's colour × size entry shows: the bill's, or for a
// transfer the one it issues from.
int entryWarehouse(const Bill &bill);
