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

// A write that had to change a known number of rows changed another number.
class RowCountError : public LtError
{
public:
    RowCountError(int expected, int actual);
    int expected() const { return m_expected; }
    int actual() const { return m_actual; }

private:
    int m_expected;
    int m_actual;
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
// An UPDATE or DELETE that must change exactly `expected` rows; throws RowCountError
// otherwise (the row was deleted or changed by another station meanwhile).
void execAffecting(const QSqlDatabase &db, const QString &sql, const QVariantList &values, int expected = 1);
// First column of the first row, or an invalid QVariant without rows.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// A statement that returns no rows, run without preparing (DDL, PRAGMA, transaction control).
void run(const QSqlDatabase &db, const QString &sql);

} // namespace Sql

// One transaction on a connection: begun in the constructor, rolled back by the
// destructor unless committed. Every multi-row write runs inside one.
//
// Transactions nest: on a connection that is already inside one, the inner
// Transaction is a savepoint. Its commit releases the savepoint (the work becomes
// part of the outer transaction and is kept only if the outer one commits); its
// destruction without commit rolls back to the savepoint, leaving the outer work
// intact and the connection usable again, which PostgreSQL requires after any
// failed statement. So a routine that catches a DbError inside a transaction
// opens an inner Transaction around the statement that may fail.
class Transaction
{
public:
    Transaction(const QSqlDatabase &db, const Dialect &dialect);
    ~Transaction();
    void commit();
    // Nesting depth of this transaction: 1 for the outer one.
    int depth() const { return m_depth; }
    // Whether a Transaction is open on the connection.
    static bool isActive(const QSqlDatabase &db);

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QString savepoint() const;

    QSqlDatabase m_db;
    int m_depth = 0;
    bool m_open = false;
};
