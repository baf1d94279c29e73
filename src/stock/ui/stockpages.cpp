#include "stockpages.h"

#include "pageregistry.h"
#include "tfrmviewstock.h"

void registerStockPages(Tdm &dm)
{
    PageRegistry::add(QStringLiteral("mmViewStock"), [&dm](QWidget *parent) { return new TfrmViewStock(dm, parent); });
}
