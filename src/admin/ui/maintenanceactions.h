#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;
class Tdm;

// The maintenance items of the system menu: backup, restore, compaction, clearing
// of tables and the SQL tool. The main window has already checked the operator's
// right to the item when one of these runs.
namespace MaintenanceActions {

void mmBackupClick(Tdm &dm, QWidget *parent);
void mmRestClick(Tdm &dm, QWidget *parent);
void mmReBuildDataClick(Tdm &dm, QWidget *parent);
void mmCleanClick(Tdm &dm, QWidget *parent);
void mmSQLClick(Tdm &dm, QWidget *parent);

// The five handlers by menu-item name, for the main window's setMenuHandler.
QList<std::pair<QString, std::function<void()>>> handlers(Tdm &dm, QWidget *parent);

} // namespace MaintenanceActions
