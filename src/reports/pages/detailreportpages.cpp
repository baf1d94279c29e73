/*
 * Registration hook for the detail report pages; it adds nothing to the Tdm.
 */
#include "reportpages.h"

void registerDetailReportPages(Tdm &)
{
}
