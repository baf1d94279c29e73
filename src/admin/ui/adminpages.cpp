/*
 * Installs the per-user control-rights lookup used by list pages, then registers the operator
 * manager page under mmOperMan.
 */
#include "adminpages.h"

#include "appsettings.h"
#include "pageregistry.h"
#include "rights.h"
#include "tdm.h"
#include "tfrmusermanager.h"

void registerAdminPages()
{
    TfrmBaseManager::setControlRights(
        [](Tdm &data, const QString &menuKey) { return Rights::deniedControls(data, CurrentUser().code, menuKey); });
    PageRegistry::add(
        QStringLiteral("mmOperMan"), [](QWidget *parent) -> QWidget * { return new TfrmUserManager(*dm, parent); });
}
