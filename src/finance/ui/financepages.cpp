#include "financepages.h"

#include "pageregistry.h"

void registerFinancePages(Tdm &dm)
{
    // The money documents' list pages.

    // Balances, statements, ledgers and account pages.
    (void)dm;
}
