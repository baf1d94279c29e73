/*
 * Registers one menu page per count report kind, each page a TfrmCountReport built for that kind.
 */
#include "reportpages.h"

#include "countreports.h"
#include "pageregistry.h"
#include "tfrmcountreport.h"

void registerCountReportPages(Tdm &dm)
{
    for (const CountReports::Kind &kind : CountReports::kinds()) {
        PageRegistry::add(kind.menuItem, [&dm, &kind](QWidget *parent) { return new TfrmCountReport(dm, kind, parent); });
    }
}
