#pragma once

#include "listquery.h"
#include "money.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tdm;

// The stock view's queries: the styles with their total stock (upper grid), the
// stock rows of one style with average cost and value (lower grid), and one style
// as a colour × size table per warehouse. Every filter value is bound.
namespace StockView {

// The search fields of "查询字段 "; None searches code and name together.
enum class SearchField { None, Code, Name, Kg, Dw };

struct Filter
{
    int classId = 0;  // 0: "所有类别"
    int stockId = 0;  // 0: "全部仓库"
    SearchField field = SearchField::None;
    QString text;
    bool exact = false; // "精确查询"
    bool noShow0 = false;
};

// Captions of the search field list, in the order of SearchField after None.
const QStringList &searchFieldCaptions();
SearchField searchFieldOf(int index); // index into searchFieldCaptions, -1: None

// Upper grid: ClassID, SpCode, SpName, SpDW, SpPinpai, SpCount per style.
ListQuery styles(Tdm &dm, const Filter &filter);
// Lower grid: CKName, SpCode, SpCount, SpColor, SpSize, SpCosPrice, SpMoney.
ListQuery stockRows(Tdm &dm, const QString &spCode, int stockId, bool noShow0);
// The stock rows of every style the upper grid's query `styles` lists, style by
// style (for the grouped stock report).
ListQuery listedStockRows(Tdm &dm, const ListQuery &styles, int stockId, bool noShow0);

// Average cost of a stock row: money ÷ cost quantity, 0 without a cost quantity.
Money averageCost(Money cosQty, Money money);
// Stock value: quantity on hand × average cost.
Money stockValue(Money count, Money cosQty, Money money);

// One style's stock in one warehouse: colours as rows, sizes as columns, both in
// the shop's order (names the lists lack come last, by name).
struct SizeMatrix
{
    int stockId = 0;
    QString stockName;
    QStringList colors, sizes;
    QList<QList<Money>> cells; // [colour][size]

    Money cell(int row, int column) const { return cells.at(row).at(column); }
    Money rowTotal(int row) const;
    Money columnTotal(int column) const;
    Money total() const;
};

// Every warehouse holding a stock row of the style (only `stockId` when not 0),
// in warehouse order. With `noShow0` warehouses, colours and sizes whose stock is
// all zero are left out.
QList<SizeMatrix> sizeMatrices(Tdm &dm, const QString &spCode, int stockId, bool noShow0);

// The matrices of several warehouses as one sheet for print and export: the
// columns 仓库名称, 颜色, every size of any of them in the shop's order, 合计; one row
// per warehouse and colour (cells without stock empty), and a 合计 row after each
// warehouse.
struct MatrixSheet
{
    QStringList columns;
    QList<QVariantList> rows;
};
MatrixSheet sheetOf(Tdm &dm, const QList<SizeMatrix> &matrices);

// The matrices as the printed size-across report reads them. Each block is one
// warehouse with up to `MatrixSlots` of its sizes (a warehouse with more sizes
// takes several blocks):
//   main:   Block, SpCode, SpName, CKName, S1 … S14 (size names, '' past the last);
//   detail: Block, SpColor, Q1 … Q14 (blank where there is no stock), Total (the
//           colour's whole stock in the warehouse).
constexpr int MatrixSlots = 14;
struct MatrixReport
{
    QStringList mainColumns, detailColumns;
    QList<QVariantList> mainRows, detailRows;
};
MatrixReport matrixReport(const QList<SizeMatrix> &matrices, const QString &spCode, const QString &spName);

} // namespace StockView
