/*
 * Registers factories that create the stock view and in/out detail pages, sharing one Tdm, under
 * their menu keys.
 */
#include "stockpages.h"

#include "pageregistry.h"
#include "tfrminoutdetail.h"
#include "tfrmviewstock.h"

void registerStockPages(Tdm &dm)
{
    PageRegistry::add(QStringLiteral("mmViewStock"), [&dm](QWidget *parent) { return new TfrmViewStock(dm, parent); });
    PageRegistry::add(QStringLiteral("mmInOutDetail"), [&dm](QWidget *parent) { return new TfrmInOutDetail(dm, parent); });
}
