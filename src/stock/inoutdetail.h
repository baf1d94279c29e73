#pragma once

#include "condition.h"
#include "listquery.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

class Tdm;

// The goods in/out detail: every document line that moves stock between two dates,
// over all kinds, with its signed change. One UNION ALL with the filters inside
// every part, so each part reads only its own matching lines.
namespace InOutDetail {

struct Filter
{
    QDate from, to;
    QString spCode, spName, spKg, spColor, spSize; // empty: no condition
    int stockId = 0;                               // 0: every warehouse
    BillState state = BillState::Audited;
};

// Columns of the result, in order: StockID "仓库ID", BillCode "单据编号", dDate
// "业务日期", BillType "单据类型", SHState "审核状态", SpQty "库存变动", SpCode
// "款号款式", SpName "商品名称", SpKg "规格型号", SpColor "颜色", SpSize "尺码".
const QStringList &fields();
const QStringList &titles();

// The whole query with its bound values.
Condition query(Tdm &dm, const Filter &filter);
// The same as a list page's query: the union's values travel as the page's own
// condition values, with no condition text of their own.
ListQuery listQuery(Tdm &dm, const Filter &filter);


} // namespace InOutDetail
