#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Pages that the main window can open, keyed by the objectName of the menu
// item that opens them ("mmSXCH"). A subsystem registers its pages once at
// start; menu items without a registered page stay disabled.
namespace PageRegistry {

using Factory = std::function<QWidget *(QWidget *parent)>;

void add(const QString &menuName, Factory factory);
bool has(const QString &menuName);
// A new page, or nullptr when none is registered. The page's objectName is its
// form name ("frmSXCH") and its windowTitle the tab caption; a list page gets the
// menu item's name as the key of its control rights.
QWidget *create(const QString &menuName, QWidget *parent);
QStringList names();
// Tests register their own pages and clear them again.
void remove(const QString &menuName);

} // namespace PageRegistry
