/*
 * Two read-only lookups for the warehouse editor, each running one fixed query: employee names
 * sorted by name, and warehouse choices built from ID, ')' and the trimmed name in ID order.
 */
#include "warehouses.h"

#include "tdm.h"

namespace Warehouses {

QStringList employeeNames(const Tdm &dm)
{
    QStringList names;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT EmpName FROM ZlEmployee ORDER BY EmpName"));
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

QStringList choices(const Tdm &dm)
{
    QStringList items;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo ORDER BY ID"));
    // Only the name is trimmed: ID 3 with name "Main " gives "3)Main".
    while (q.next())
        items << q.value(0).toString() + QLatin1Char(')') + q.value(1).toString().trimmed();
    return items;
}

} // namespace Warehouses
