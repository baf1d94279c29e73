#pragma once

#include <QStringList>

class Tdm;

// What the warehouse editor reads besides the catalogue record itself.
namespace Warehouses {

// The employees' names, offered while typing the keeper and the contact.
QStringList employeeNames(const Tdm &dm);

// Every warehouse as a choice "ID)名称", in ID order (FillCKInfo).
QStringList choices(const Tdm &dm);

} // namespace Warehouses
