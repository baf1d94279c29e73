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

} // namespace Warehouses
