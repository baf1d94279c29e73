#pragma once

#include "lterror.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

class Dialect;

// A failed statement. Its message says in Chinese what went wrong; the driver's
// own text stays in sqlError() (and follows the sentence only for failures that
// have no sentence of their own).
class DbError : public LtError
{
public:
    enum Reason {
        Other,
        Unique,    // a unique key already holds the value
        Conflict,  // another station's transaction: deadlock, serialization failure, busy
        TooLong,   // a text longer than its column
        Range,     // a number beyond its column
        Connection // the connection to the server is gone
    };
    DbError(const QSqlError &error, Reason reason, bool retriable = false);
    // The reason read from the error itself; `unique` forces a unique-key violation.
    DbError(const QSqlError &error, bool unique);

    const QSqlError &sqlError() const { return m_error; }
    Reason reason() const { return m_reason; }
    bool isUniqueViolation() const { return m_reason == Unique; }
    // A deadlock or serialization failure: the same work may succeed when run again.
    bool isRetriable() const { return m_retriable; }


private:
    QSqlError m_error;
    Reason m_reason;
    bool m_retriable;
};

namespace DbMessages {
inline const QString Conflict = QStringLiteral("其他站点正在处理相同的单据或商品，请稍后重试。");
inline const QString TooLong = QStringLiteral("输入的内容超出了数据库字段允许的长度，没有保存。");
inline const QString Range = QStringLiteral("数值超出了数据库字段允许的范围，没有保存。");
inline const QString Unique = QStringLiteral("已存在相同编号（或名称）的记录，没有保存。");
inline const QString Connection = QStringLiteral("与数据库的连接已中断，请检查网络或服务器后重试。");
inline const QString Other = QStringLiteral("数据库操作失败：");
} // namespace DbMessages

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
// Runs `work`, a routine that opens and commits its own Transaction, again when it
// failed on another station's transaction (a deadlock or serialization failure
// on the server): a few times, after a short random pause. Inside a caller's
// transaction nothing is retried (the whole outer transaction is lost), the
// error goes up. What finally fails carries the Chinese conflict message.
void retryConflicts(const QSqlDatabase &db, const std::function<void()> &work);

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

// The version of a bill header row (RowVer): every write of the bill's content
// gives it a new one, and a write to a stored bill names the version its window
// loaded, so it never lands on a bill changed, deleted or numbered again since.
namespace RowVersion {
// A fresh version: random and positive, so a bill stored again under a freed
// number does not get the version of the one deleted.
int next();
// The version a row holds; bills stored before versions existed read as 0.
int of(const QVariant &stored);
// The header's version is the one loaded (bind it as an int).
inline const QString Matches = QStringLiteral("COALESCE(RowVer, 0) = ?");
} // namespace RowVersion
