#include "settledlines.h"

#include <QStringList>

namespace SettledLines {

QString select(BillKind kind, const QString &columns)
{
    const DocumentKind &k = documentKind(kind);
    QStringList parts;
    for (const SettledItemKind &item : settledItemKinds(kind)) {
        // Amounts left empty count as 0, as in the open-items picker.
        const QString sign = item.sign < 0 ? QStringLiteral("0 - ") : QString();
        const QString billed = QStringLiteral("COALESCE(b.BillMoney, 0)");
        const QString discount = item.initType ? QStringLiteral("0") : QStringLiteral("COALESCE(b.NotGetMoney, 0)");
        const QString settled = QStringLiteral("COALESCE(b.GetedMoney, 0)");
        QString part = QStringLiteral(
            "SELECT a.BillCode, a.SH, a.BusBillCode, a.BillType, a.ThisGet, a.GetNote, %1%2 AS ItemMoney, "
            "%1%3 AS ItemDiscount, %1(%2 - %3) AS ItemDue, %1%4 AS ItemGeted, %1(%2 - %3 - %4) AS ItemOpen "
            "FROM %5 a JOIN %6 b ON b.BillCode = a.BusBillCode")
                           .arg(sign, billed, discount, settled, k.lines, item.table);
        if (item.initType)
            part += QStringLiteral(" AND b.BillType = %1").arg(item.initType);
        parts << part;
    }
    return QStringLiteral("SELECT %1 FROM (%2) k").arg(columns, parts.join(QStringLiteral(" UNION ALL ")));
}

} // namespace SettledLines
