/*
 * Registers the seven sales and profit pages with PageRegistry. Each goes under its menu item name
 * with a factory that builds a new page on the parent it is given.
 */
#include "reportpages.h"

#include "pageregistry.h"
#include "tfrmcountcos.h"
#include "tfrmcustomsale.h"
#include "tfrmsaleperiod.h"

void registerSalesReportPages(Tdm &dm)
{
    // Every factory captures dm by reference, so the Tdm must outlive these registry entries.
    PageRegistry::add(QStringLiteral("mmDaySaleReport"), [&dm](QWidget *parent) { return new TfrmDaySale(dm, parent); });
    PageRegistry::add(QStringLiteral("mmMonthSaleReport"), [&dm](QWidget *parent) { return new TfrmMonthSale(dm, parent); });
    PageRegistry::add(QStringLiteral("mmYearSaleReport"), [&dm](QWidget *parent) { return new TfrmYearSale(dm, parent); });
    PageRegistry::add(QStringLiteral("mmCustomSaleReport"), [&dm](QWidget *parent) { return new TfrmCustomSale(dm, parent); });
    PageRegistry::add(QStringLiteral("mmSpSaleLR"), [&dm](QWidget *parent) { return new TfrmCountSpCos(dm, parent); });
    PageRegistry::add(QStringLiteral("mmCusSaleLR"), [&dm](QWidget *parent) { return new TfrmCountCustomCos(dm, parent); });
    PageRegistry::add(QStringLiteral("mmEmpSaleLR"), [&dm](QWidget *parent) { return new TfrmCountEmpCos(dm, parent); });
}
