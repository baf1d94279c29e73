/*
 * Builds the SQL text of one derived table that sets each receipt or payment line beside the
 * amounts of the item it settles. Each settled-item kind of the bill kind adds one LEFT JOIN under
 * its own alias and one WHEN branch to each of five CASE columns. A line therefore takes the
 * amounts of the first joined item whose BillCode matched its BusBillCode.
 */
#include "settledlines.h"

#include <QStringList>

namespace SettledLines {

QString select(BillKind kind, const QString &columns)
{
    const DocumentKind &k = documentKind(kind);
    // Every line, joined to the item its number names; a line whose item is gone
    // keeps its place with empty amounts.
    QStringList joins;
    QStringList money, discount, due, geted, open;
    int n = 0;
    for (const SettledItemKind &item : settledItemKinds(kind)) {
        // Aliases run b0, b1, … in the order of settledItemKinds(kind), and the WHEN branches keep
        // that order. When two item tables both match, the CASE takes the first.
        const QString b = QStringLiteral("b%1").arg(n++);
        QString join = QStringLiteral(" LEFT JOIN %1 %2 ON %2.BillCode = a.BusBillCode").arg(item.table, b);
        // An item kind with initType matches only rows of that BillType, and its discount column
        // is always 0 (see `off` below).
        if (item.initType)
            join += QStringLiteral(" AND %1.BillType = %2").arg(b).arg(item.initType);
        joins << join;
        // Amounts left empty count as 0, as in the open-items picker; a return's are negated.
        const QString sign = item.sign < 0 ? QStringLiteral("0 - ") : QString();
        const QString when = QStringLiteral(" WHEN %1.BillCode IS NOT NULL THEN %2").arg(b, sign);
        const QString billed = QStringLiteral("COALESCE(%1.BillMoney, 0)").arg(b);
        const QString off = item.initType ? QStringLiteral("0") : QStringLiteral("COALESCE(%1.NotGetMoney, 0)").arg(b);
        const QString settled = QStringLiteral("COALESCE(%1.GetedMoney, 0)").arg(b);
        money << when + billed;
        discount << when + off;
        due << QStringLiteral("%1(%2 - %3)").arg(when, billed, off);
        geted << when + settled;
        open << QStringLiteral("%1(%2 - %3 - %4)").arg(when, billed, off, settled);
    }
    // No ELSE is written, so when no alias matched, each column is NULL. That is how a line whose
    // item is gone keeps empty amounts.
    const auto cases = [](const QStringList &whens, const char *name) {
        return QStringLiteral("CASE%1 END AS %2").arg(whens.join(QString()), QLatin1String(name));
    };
    // The outer SELECT over k lets the caller's columns and WHERE name the computed Item* columns
    // directly.
    return QStringLiteral("SELECT %1 FROM (SELECT a.BillCode, a.SH, a.BusBillCode, a.BillType, a.ThisGet, a.GetNote, "
                          "%2, %3, %4, %5, %6 FROM %7 a%8) k")
        .arg(columns, cases(money, "ItemMoney"), cases(discount, "ItemDiscount"), cases(due, "ItemDue"),
            cases(geted, "ItemGeted"), cases(open, "ItemOpen"), k.lines, joins.join(QString()));
}

} // namespace SettledLines
