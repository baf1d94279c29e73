#pragma once

#include "dialect.h"

#include <QString>
#include <QVariantList>

// Audit states a document list can show.
enum class BillState { Audited, NotAudited, All };

// A search condition: parts joined by AND, with "?" placeholders and the values to
// bind in the same order. Column names are written into the text, so they must come
// from code; the builder refuses anything that is not a plain (optionally qualified)
// column name. Values never enter the text.
struct Condition
{
    QString sql; // without WHERE
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }

    // Any condition text with its values; kept in parentheses so an OR inside stays inside.
    Condition &andWhere(const QString &text, const QVariantList &values = {});
    Condition &andWhere(const Condition &other);

    // column = value.
    Condition &equals(const QString &column, const QVariant &value);
    // Text equal to `text` without regard to letter case, as LIKE compares.
    Condition &equalsText(const QString &column, const QString &text);
    // Money or quantity equal to `amount` at four decimals.
    Condition &equalsAmount(const Dialect &dialect, const QString &column, const QVariant &amount);
    // Text containing `text` literally: %, _ and \ match only themselves.
    Condition &contains(const Dialect &dialect, const QString &column, const QString &text);
    // Whole days from..to: from 00:00:00 up to, not including, the day after `to`.
    Condition &dateRange(const Dialect &dialect, const QString &column, const QDate &from, const QDate &to);
    // Audited rows, unaudited rows (a missing flag counts as unaudited) or no condition.
    Condition &billState(const Dialect &dialect, const QString &column, BillState state);

    // "" or " WHERE ..." to append to a base query without a WHERE of its own.
    QString whereClause() const;
    // "" or " AND ..." to append to a base query that keeps a condition of its own.
    QString andClause() const;

    // Throws LtError unless `column` is a column name such as "BillCode" or "a.SpCode".
    static const QString &checkedColumn(const QString &column);

private:
    Condition &append(const QString &text, const QVariantList &values);
};
