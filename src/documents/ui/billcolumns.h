#pragma once

#include "documentkinds.h"

#include <QList>
#include <QString>

// The cells of a grid line, as the bill model holds them.
enum class LineField { Sh, SpCode, SpName, SpColor, SpSize, SpKg, SpDw, SpQty, SpPrice, Jk, JkPrice, SpMoney, SpNote,
    SpPdQty, SpSysQty,
    // Money documents: the settled item or fee, its kind text and the item's amounts.
    Item, ItemType, ItemMoney, ItemDiscount, ItemDue, ItemGeted, ItemOpen };

// One column of a line grid.
struct BillColumn
{
    QString title;
    LineField field;
    int width = 80;
    bool editable = false;
    // Only digits and "." (and "-" where negative values make sense) can be typed.
    QString allowed;
    // Display mask: 'p' price, 'c' quantity, 'm' money, 'f' plain decimal, 0 text.
    char mask = 0;
};

// The columns of a layout, the kind's price title filled in; column 0 is "序号".
QList<BillColumn> billColumns(const DocumentKind &kind);

// Where Enter in a column goes (step by step along the line): the next column, or
// -1 for column 1 of the next row; columns without an entry keep the cell.
// Enter in the goods-code column first opens the goods picker.
int enterTarget(LineLayout layout, int column);
