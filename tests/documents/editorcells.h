#pragma once

// Reading and typing the cells of a bill editor's grid, as a user sees them.

#include "billgrid.h"
#include "tfrmbasebillinput.h"

#include <QTableWidgetItem>

namespace EditorCells {

// The text shown in a cell ('' for a cell never filled).
inline QString cell(TfrmBaseBillInput *w, int row, int column)
{
    QTableWidgetItem *item = w->strGrid->item(row, column);
    return item ? item->text() : QString();
}

// Types into a cell as the grid's editor would commit it.
inline void type(TfrmBaseBillInput *w, int row, int column, const QString &text)
{
    w->strGrid->item(row, column)->setText(text);
}

} // namespace EditorCells
