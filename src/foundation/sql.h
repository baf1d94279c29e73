#pragma once

#include "lterror.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

class Dialect;

// A failed statement; `unique` tells a unique-key violation apart from other errors.
class DbError : public LtError
{
public:
    DbError(const QSqlError &error, bool unique)
        : LtError(error.text().trimmed()), m_error(error), m_unique(unique) {}
    const QSqlError &sqlError() const { return m_error; }
    bool isUniqueViolation() const { return m_unique; }

private:
    QSqlError m_error;
    bool m_unique;
};

namespace Sql {

// The form in which a value is bound: dates and times as "yyyy-MM-dd HH:mm:ss" text,
// which both backends compare and store the same way; Money as exact decimal text.
QVariant bindable(const QVariant &value);
// Reading back what the backends store.
QDateTime toDateTime(const QVariant &value);
bool toBool(const QVariant &value);

// Prepares, binds the values in order and executes; throws DbError.
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// First column of the first row, or an invalid QVariant without rows.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// A statement that returns no rows, run without preparing (DDL, PRAGMA, transaction control).
void run(const QSqlDatabase &db, const QString &sql);

} // namespace Sql

// One transaction on a connection: begun in the constructor, rolled back by the
// destructor unless committed. Every multi-row write runs inside one.
class Transaction
{
public:
    Transaction(const QSqlDatabase &db, const Dialect &dialect);
    ~Transaction();
    void commit();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
