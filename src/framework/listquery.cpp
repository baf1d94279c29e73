/*
 * Builds the SQL text of a list from a ListQuery. The page's SELECT gets its own condition and the
 * search condition as one WHERE, then its tail. Rows, sums, counts and ordered print exports wrap
 * that statement as the derived table "lq" and select from it by field name. Placeholder values
 * follow the order of the text: the select's own values first, then the conditions'. footerSums
 * runs the sums statement and turns its totals in ten-thousandths back into Money.
 */
#include "listquery.h"

#include "sql.h"

#include <QRegularExpression>

namespace {

// A field is a name the page's query gives a column. Reports name theirs in Chinese
// as they are shown (供应商编码); both backends take such names unquoted.
const QString &fieldName(const QString &field)
{
    // A name made of letters (Chinese ones included), digits and underscores, not starting with a
    // digit, is written into the text as it stands. Any other text is passed to
    // Condition::checkedColumn, and its result is written instead.
    static const QRegularExpression name(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return name.match(field).hasMatch() ? field : Condition::checkedColumn(field);
}

// Wrapping the page's query lets ORDER BY and the sums name computed columns by their
// alias, and keeps the page's GROUP BY intact.
QString wrapped(const ListQuery &query)
{
    // The alias must stay "lq": fieldList, orderBy and sums prefix every field with it.
    return QStringLiteral("(") + query.innerSql() + QStringLiteral(") lq");
}

QString fieldList(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << QStringLiteral("lq.") + fieldName(f);
    return out.join(QStringLiteral(", "));
}

QString orderBy(const ListOrder &order)
{
    return QStringLiteral(" ORDER BY lq.") + fieldName(order.field)
        + (order.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

namespace {

Condition conditions(const ListQuery &query)
{
    // The combined condition supplies both the WHERE text and its values, so the order of the
    // placeholders and the order of the bound values come from one object and cannot drift apart.
    Condition all = query.own;
    all.andWhere(query.filter);
    return all;
}

} // namespace

QString ListQuery::innerSql() const
{
    // A blank tail adds nothing, not even the separating space.
    return select.trimmed() + conditions(*this).whereClause()
        + (tail.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + tail.trimmed());
}

QVariantList ListQuery::values() const
{
    return selectValues + conditions(*this).values;
}

namespace ListSql {

QString rows(const ListQuery &query, const QStringList &fields, const ListOrder &order)
{
    QString sql = QStringLiteral("SELECT ") + fieldList(fields) + QStringLiteral(" FROM ") + wrapped(query);
    if (!order.isEmpty())
        sql += orderBy(order);
    return sql;
}

QString all(const ListQuery &query, const ListOrder &order)
{
    // With no order the page's statement runs as it is, with its own columns. It is wrapped only
    // so that ORDER BY can name a computed alias.
    if (order.isEmpty())
        return query.innerSql();
    return QStringLiteral("SELECT * FROM ") + wrapped(query) + orderBy(order);
}

QString sums(const ListQuery &query, const QStringList &fields)
{
    QStringList parts;
    for (const QString &f : fields)
        parts << QStringLiteral("SUM(ROUND(lq.%1 * 10000))").arg(fieldName(f));
    // With totalsSelect the conditions apply to the ungrouped rows and the tail is not written, so
    // the page's GROUP BY is dropped.
    const QString from = query.totalsSelect.isEmpty()
        ? wrapped(query)
        : QStringLiteral("(") + query.totalsSelect.trimmed() + conditions(query).whereClause() + QStringLiteral(") lq");
    return QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
}

QVariantList sumsValues(const ListQuery &query)
{
    // Matches sums: after totalsSelect only the conditions' placeholders appear, so selectValues
    // are not bound there.
    return query.totalsSelect.isEmpty() ? query.values() : conditions(query).values;
}

QString count(const ListQuery &query)
{
    return QStringLiteral("SELECT COUNT(*) FROM ") + wrapped(query);
}

QMap<QString, Money> footerSums(const QSqlDatabase &db, const ListQuery &query, const QStringList &fields)
{
    QMap<QString, Money> out;
    if (fields.isEmpty())
        return out;
    QSqlQuery q = Sql::exec(db, sums(query, fields), sumsValues(query));
    // When no row comes back, every field gets Money().
    const bool any = q.next();
    for (int i = 0; i < fields.size(); ++i) {
        // Whole ten-thousandths come back as an integer, a numeric or a double with no fraction.
        const Money units = any ? Money::fromVariant(q.value(i)).rounded(0) : Money();
        // The sum is first rounded to a whole number of ten-thousandths. That count is then turned
        // into Money's own units by dividing by Money::Scale.
        out.insert(fields[i], Money::fromUnits(units.units() / Money::Scale));
    }
    return out;
}

} // namespace ListSql

namespace CaleFieldSql {

namespace {
QString col(const QString &alias, const char *name)
{
    // An empty alias gives the bare column; alias "b" gives "b.BillMoney".
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QString::fromLatin1(name);
}
} // namespace

QString YMoney(const QString &alias)
{
    // A NULL counts as 0: BillMoney 100 with NotGetMoney NULL gives 100.
    return QStringLiteral("(COALESCE(%1, 0) - COALESCE(%2, 0))")
        .arg(col(alias, "BillMoney"), col(alias, "NotGetMoney"));
}

QString NoPay(const QString &alias)
{
    // For example, 100 − 20 − 30 gives 50 still unpaid; a NULL in any column counts as 0.
    return QStringLiteral("(COALESCE(%1, 0) - COALESCE(%2, 0) - COALESCE(%3, 0))")
        .arg(col(alias, "BillMoney"), col(alias, "NotGetMoney"), col(alias, "GetedMoney"));
}

} // namespace CaleFieldSql
