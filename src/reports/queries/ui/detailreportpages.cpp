/*
 * Registers one menu page per detail report kind, each page a TfrmDetailReport built for that
 * kind.
 */
#include "reportpages.h"

#include "detailreports.h"
#include "pageregistry.h"
#include "tfrmdetailreport.h"

void registerDetailReportPages(Tdm &dm)
{
    for (const DetailReports::Kind &kind : DetailReports::kinds()) {
        PageRegistry::add(kind.menuItem, [&dm, &kind](QWidget *parent) { return new TfrmDetailReport(dm, kind, parent); });
    }
}
