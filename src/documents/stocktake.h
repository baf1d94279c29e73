#pragma once

#include "bill.h"

#include <QList>

class Tdm;

// Counting a warehouse as shops do it: every line of a stock-take holds one
// variant, with the quantity on record taken from the bill's warehouse
// (header.ckId) when the line is entered. A variant that is already a line is
// never written a second time: picking it again only finds its line, scanning it
// again adds 1 to what was counted.
namespace StockTake {

// Picked variants from row `startRow` on. New variants go to the next empty rows
// with their quantity on record; the counted quantity is left for the counter,
// or (`withCounts`, the colour × size entry) set to the picked quantity, which a
// variant already on the bill adds to its line. Returns the rows of the variants
// in their order.
QList<int> pick(Tdm &dm, Bill &bill, const QList<PickedGoods> &picked, int startRow, bool withCounts);

// A scanned variant: 1 more counted on its line, or a new line counted 1 with
// its quantity on record. Returns the row.
int scan(Tdm &dm, Bill &bill, const PickedGoods &goods);

// Every variant with stock (on record not zero) in the bill's warehouse, of the
// goods class `classId` and the classes below it (0: all goods), that is not yet
// a line: added with its quantity on record and nothing counted. Returns the rows
// added.
QList<int> loadWarehouse(Tdm &dm, Bill &bill, int classId = 0);

// The quantity on record of every line again, from the bill's (newly chosen) warehouse.
void refreshOnRecord(Tdm &dm, Bill &bill);

// Lines with goods whose counted quantity is still blank.
QList<int> uncounted(const Bill &bill);
// Those lines counted as 0: the whole quantity on record is the difference.
void countAsZero(Bill &bill);

} // namespace StockTake

namespace StockTakeMessages {
inline const QString LoadStock = QStringLiteral("按仓库载入库存");
inline const QString LoadClassStock = QStringLiteral("按类别载入库存");
inline const QString NothingInStock = QStringLiteral("所选仓库（类别）没有需要盘点的库存商品，或已全部列在表格中。");
inline const QString AskUncountedZero = QStringLiteral("有%1个商品还没有录入实际库存（第%2行起）。\n是否按实际库存为0计入本次盘点？\n选“否”返回继续录入。");
} // namespace StockTakeMessages
