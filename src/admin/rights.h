#pragma once

#include <QString>
#include <QStringList>

class Tdm;

// Rights of operators as ZlUserModule stores them: page rights are rows with
// IfForm 1 named after a main-menu item, control rights the rows under them
// named after a control of that page. Names compare without regard to case.
namespace Rights {

// The menu-item name a page passes for its control rights. Some pages have
// always passed a name of their own (mmYsInit for the opening receivables);
// the catalogue stores the menu item's name, so those are mapped here.
QString menuName(const QString &key);

// ModuleIfTrue: the controls the operator may not use on the page of `menuKey`,
// as stored (CanPop 0). A control without a row is never denied.
QStringList deniedControls(const Tdm &dm, const QString &userCode, const QString &menuKey);

// Whether the operator may use the control of that page.
bool may(const Tdm &dm, const QString &userCode, const QString &menuKey, const QString &controlName);

} // namespace Rights
