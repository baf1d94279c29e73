/*
 * Builds a WHERE condition as text plus a value list: every builder hands its part and values to
 * append, which joins parts with AND and extends the values in the same order, so placeholders and
 * binds stay aligned. Column names pass through checkedColumn first; values only travel in the
 * list.
 */
#include "condition.h"

#include "lterror.h"
#include "money.h"

#include <QRegularExpression>

Condition &Condition::append(const QString &text, const QVariantList &vals)
{
    // Example: equals("BillCode", x) then equalsText("a.Name", y) give "BillCode = ? AND
    // LOWER(a.Name) = LOWER(?)" with values [x, y].
    if (!sql.isEmpty())
        sql += QStringLiteral(" AND ");
    sql += text;
    values += vals;
    return *this;
}

Condition &Condition::andWhere(const QString &text, const QVariantList &vals)
{
    // A blank text adds nothing, which also makes andWhere of an empty Condition a no-op.
    if (text.trimmed().isEmpty())
        return *this;
    return append(QLatin1Char('(') + text + QLatin1Char(')'), vals);
}

Condition &Condition::andWhere(const Condition &other)
{
    return andWhere(other.sql, other.values);
}

Condition &Condition::equals(const QString &column, const QVariant &value)
{
    return append(checkedColumn(column) + QStringLiteral(" = ?"), {value});
}

Condition &Condition::equalsText(const QString &column, const QString &text)
{
    return append(QStringLiteral("LOWER(%1) = LOWER(?)").arg(checkedColumn(column)), {text});
}

Condition &Condition::equalsAmount(const Dialect &dialect, const QString &column, const QVariant &amount)
{
    // Both sides rounded the same way: SQLite compares a number with bound text as unequal.
    return append(dialect.money(checkedColumn(column)) + QStringLiteral(" = ") + dialect.money(QStringLiteral("?")),
                  {amount.userType() == qMetaTypeId<Money>() ? amount.value<Money>().toSql() : amount});
}

Condition &Condition::contains(const Dialect &dialect, const QString &column, const QString &text)
{
    return append(dialect.like(checkedColumn(column)), {Dialect::likeContains(text)});
}

Condition &Condition::dateRange(const Dialect &dialect, const QString &column, const QDate &from, const QDate &to)
{
    return append(dialect.dayRange(checkedColumn(column)), Dialect::dayRangeValues(from, to));
}

Condition &Condition::billState(const Dialect &dialect, const QString &column, BillState state)
{
    // checkedColumn returns the reference it was given, so c is the caller's column string;
    // BillState::All adds neither text nor values.
    const QString &c = checkedColumn(column);
    switch (state) {
    case BillState::Audited:
        return append(QStringLiteral("%1 = %2").arg(c, dialect.boolLiteral(true)), {});
    case BillState::NotAudited:
        return append(QStringLiteral("(%1 = %2 OR %1 IS NULL)").arg(c, dialect.boolLiteral(false)), {});
    case BillState::All:
        break;
    }
    return *this;
}

QString Condition::whereClause() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql;
}

QString Condition::andClause() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" AND ") + sql;
}

const QString &Condition::checkedColumn(const QString &column)
{
    // One identifier, optionally qualified by one more after a dot: "a.SpCode" passes, while
    // "a.b.c", "1x" or "Bill Code" throw.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(column).hasMatch())
        throw LtError(QStringLiteral("无效的列名：%1").arg(column));
    return column;
}
