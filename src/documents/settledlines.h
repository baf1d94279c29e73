#pragma once

#include "documentkinds.h"

#include <QString>

// The lines of receipts and payments beside the items they settle: one derived
// table of every line with the amounts of the item it names as the grid shows them
// (a return's negated; empty when the item no longer exists). Columns: BillCode, SH, BusBillCode, BillType, ThisGet,
// GetNote, ItemMoney, ItemDiscount, ItemDue, ItemGeted, ItemOpen. The editor, the
// list page's lines and the printed receipt all read the items' amounts from here.
namespace SettledLines {

// "SELECT <columns> FROM (...) k"; the caller adds its WHERE on k's columns.
QString select(BillKind kind, const QString &columns = QStringLiteral("*"));

} // namespace SettledLines
