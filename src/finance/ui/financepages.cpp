#include "financepages.h"

#include "pageregistry.h"
#include "tfrmmoneybills.h"

void registerFinancePages(Tdm &dm)
{
    // The money documents' list pages.
    registerMoneyBillPages();

    // Balances, statements, ledgers and account pages.
    (void)dm;
}
