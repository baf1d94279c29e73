#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

// The operator's rights as every window checks them: the page right of a menu
// item (MenuPop) and the control rights under it (ModuleIfTrue).
//
// Rights fail closed: when they cannot be read, every page and control that the
// function catalogue puts under rights is refused, with the reason, instead of
// being allowed as if no row denied it.
namespace AccessRights {

// Where the control rights come from; the administration installs it once at
// start. It throws LtError when the rights cannot be read.
using DeniedControls = std::function<QStringList(Tdm &dm, const QString &menuKey)>;
void setControlSource(DeniedControls source);

// The result of reading the rights of one page.
struct PageRights
{
    bool pageAllowed = true;
    QStringList deniedControls; // lower case: rights compare names without regard to case
    QString error;              // why the rights could not be read; empty when they were
};
PageRights read(Tdm &dm, const QString &menuKey);
// The menu items (lower case) whose pages the operator may not open; `error`
// says why when the rights could not be read.
QStringList deniedPages(Tdm &dm, QString *error);

// Whether the operator may open the page of a menu item; when not, tells him so.
bool mayOpen(Tdm &dm, const QString &menuName, const QString &caption);
// Whether the operator may use a control of a page he need not have open (the
// "增加" of a picker, the class picker's buttons): the page right and the
// control right both; when not, tells him so.
bool mayUse(Tdm &dm, const QString &menuKey, const QString &controlName);

// The messages of a refusal.
QString pageRefusal(const QString &caption);
QString controlRefusal();
QString unreadable(const QString &error);

} // namespace AccessRights
