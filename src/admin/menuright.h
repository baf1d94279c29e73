#pragma once

#include <QString>

class Tdm;

// The page right of a main-menu item (MenuPop) as a write behind it checks it
// again: empty when the operator may use the item, else why not. Items without
// a rights row are allowed; rights that cannot be read refuse.
QString menuRefusal(const Tdm &dm, const QString &userCode, const QString &menuName, const QString &caption);
