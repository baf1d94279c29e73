#pragma once

#include <QString>

class Tdm;

// The repair runs of the stock view. Each rebuilds its columns of StockInfo from
// the audited documents of every kind and the settled POS sales, in one
// transaction: keys the documents name but the table lacks are created, keys
// without any audited movement go to zero, so afterwards the table holds exactly
// what posting every audited document would give.
namespace StockRecompute {

// "重算库存": SpCount.
void quantities(Tdm &dm);
// "重算成本": SpCosQty and SpMoney, from the kinds that enter the cost base.
void costs(Tdm &dm);

// The per-key sums alone (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty,
// SpMoney, HasCost), each document kind summed first and the parts summed again.
QString totalsSql(Tdm &dm);

} // namespace StockRecompute
