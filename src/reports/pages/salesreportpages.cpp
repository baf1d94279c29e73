/*
 * Registration hook for the sales report pages; it adds nothing to the Tdm.
 */
#include "reportpages.h"

void registerSalesReportPages(Tdm &)
{
}
