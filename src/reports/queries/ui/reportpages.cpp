/*
 * Registers every report page: the detail family first, then count, then sales.
 */
#include "reportpages.h"

void registerReportPages(Tdm &dm)
{
    registerDetailReportPages(dm);
    registerCountReportPages(dm);
    registerSalesReportPages(dm);
}
