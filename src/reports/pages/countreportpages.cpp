/*
 * Registration hook for the count report pages; it adds nothing to the Tdm.
 */
#include "reportpages.h"

void registerCountReportPages(Tdm &)
{
}
