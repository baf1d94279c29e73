#include "pospages.h"

#include "posreceipt.h"
#include "possettings.h"
#include "tdm.h"
#include "tfrmpos.h"
#include "tfrmreport.h"

void registerPosPages(Tdm &dm)
{
    TfrmReport::setPosReceiptHandler([&dm](const QString &billCode) {
        PosReceipt::print(dm, billCode, PosSettings::load(dm.settings().appPath), false);
    });
}

void openPosRegister(Tdm &dm, QWidget *parent)
{
    TfrmPos pos(dm, parent);
    pos.AddRecord();
}
