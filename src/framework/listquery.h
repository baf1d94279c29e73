#pragma once

#include "condition.h"
#include "money.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

// The query of a list: the page's own SELECT ... FROM ... (no WHERE), the page's own
// condition, the search condition, and what follows the WHERE (GROUP BY, HAVING).
// Rows, sums and exports all run on this one text, so they always agree.
struct ListQuery
{
    QString select;
    // Values of the placeholders in `select` itself (a WITH part), bound before the conditions'.
    QVariantList selectValues;
    Condition own;
    Condition filter;
    QString tail;
    // A grouped query whose summed columns are plain SUMs may name the rows it groups:
    // "SELECT b.SpQty AS 采购总数量 ... FROM ..." (no WHERE; each summed field named as in
    // `select`). The footer sums then add those rows under the same conditions instead
    // of grouping first: the same totals for half the work. Not for a tail with HAVING.
    QString totalsSelect;

    bool isEmpty() const { return select.trimmed().isEmpty(); }
    // The page's query with both conditions, as one statement.
    QString innerSql() const;
    QVariantList values() const;
};

// Sort order of a list: a column the page declared, or none.
struct ListOrder
{
    QString field;
    bool descending = false;

    bool isEmpty() const { return field.isEmpty(); }
    bool operator==(const ListOrder &) const = default;
};

namespace ListSql {

// The rows of `fields` (in that order) from the page's query. Every field and the
// order column must be a plain column name; they are written into the text.
QString rows(const ListQuery &query, const QStringList &fields, const ListOrder &order = {});
// One row: for each field the sum in ten-thousandths over the whole filter, so that
// adding never loses a cent on either backend. Bind sumsValues(query).
QString sums(const ListQuery &query, const QStringList &fields);
QVariantList sumsValues(const ListQuery &query);
QString count(const ListQuery &query);
// The page's query with every column, for print: as it stands, or ordered by `order`
// (a plain column name, written into the text).
QString all(const ListQuery &query, const ListOrder &order = {});

// Runs `sums`; a field without any value sums to 0. Throws DbError.
QMap<QString, Money> footerSums(const QSqlDatabase &db, const ListQuery &query, const QStringList &fields);

} // namespace ListSql

// The computed amounts of the trading document lists as SQL, so that they can be
// summed over the whole filter: 本单应收/应付 and 未收/未付金额.
namespace CaleFieldSql {
QString YMoney(const QString &alias = {});
QString NoPay(const QString &alias = {});
} // namespace CaleFieldSql
