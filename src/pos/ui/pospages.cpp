/*
 * Registers four POS page factories with the page registry, and hooks receipt printing into the
 * report screen. Also opens the register on a new sale.
 */
#include "pospages.h"

#include "posreceipt.h"
#include "possettings.h"
#include "tdm.h"
#include "tfrmpos.h"
#include "pageregistry.h"
#include "tfrmposreports.h"
#include "tfrmpossx.h"
#include "tfrmreport.h"

void registerPosPages(Tdm &dm)
{
    // Every factory and the receipt handler capture `dm` by reference, so the `Tdm` must outlive
    // the registry entries and the handler.
    PageRegistry::add(QStringLiteral("mmPosBill"), [&dm](QWidget *parent) { return new TfrmPOSSX(dm, parent); });
    PageRegistry::add(QStringLiteral("mmPosDay"), [&dm](QWidget *parent) { return new TfrmPosDay(dm, parent); });
    PageRegistry::add(QStringLiteral("mmPosMonth"), [&dm](QWidget *parent) { return new TfrmPosMonth(dm, parent); });
    PageRegistry::add(QStringLiteral("mmPosDetail"), [&dm](QWidget *parent) { return new TfrmPosSXCHDetail(dm, parent); });
    TfrmReport::setPosReceiptHandler([&dm](const QString &billCode) {
        // POS.INI is read again on each call, so the handler prints with the current settings,
        // never in design mode.
        PosReceipt::print(dm, billCode, PosSettings::load(dm.settings().appPath), false);
    });
}

void openPosRegister(Tdm &dm, QWidget *parent)
{
    // The dialog lives on the stack: `AddRecord` checks the page right, starts a bill and runs the
    // modal loop, and the register is gone when it returns.
    TfrmPos pos(dm, parent);
    pos.AddRecord();
}
