#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class QSqlError;

enum class ColumnType { Text, Integer, AutoNumber, Currency, Double, Bool, DateTime };

// Database kinds of SysSet.ini: the embedded single-user edition and the network edition.
enum class DbKind { Sqlite = 326, Postgres = 929 };

// Everything that differs between the two backends. Call sites ask this
// helper for the construct they need and never test the database kind to build SQL.
// Table and column names are written unquoted in both, so one SQL text serves both.
class Dialect
{
public:
    virtual ~Dialect() = default;
    static const Dialect &of(DbKind kind);

    virtual DbKind kind() const = 0;
    virtual QString driverName() const = 0;

    // DDL pieces.
    virtual QString columnType(ColumnType type, int width) const = 0;
    virtual QString autoNumberKey() const = 0;

    // Starts a transaction that will write (takes the write lock at once where the
    // backend has a single writer, so reading a next number and inserting it cannot interleave).
    virtual QString beginWrite() const = 0;
    virtual bool isUniqueViolation(const QSqlError &error) const = 0;
    // Appended to a SELECT that reads rows a write will depend on: locks them until
    // the transaction ends where the backend has row locks (SQLite's write
    // transaction already holds the whole file).
    virtual QString forUpdate() const = 0;
    // A text expression ordered by code point, whatever the database's collation:
    // every station takes locks on stock keys in this one order.
    virtual QString binaryOrder(const QString &expr) const = 0;

    QString boolLiteral(bool value) const { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
    QString iif(const QString &condition, const QString &a, const QString &b) const;
    // Appended after ORDER BY: the first n rows only.
    QString top(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }
    // Month ("yyyy-MM") and year ("yyyy") of a date column, as text to group by.
    virtual QString monthOf(const QString &column) const = 0;
    virtual QString yearOf(const QString &column) const = 0;
    // SUM of a quantity expression (a REAL column), exact to four decimals. PostgreSQL
    // keeps REAL in single precision and sums it so; summing it as NUMERIC is exact but
    // slow on long periods, so each value is rounded to 1/10000 in double precision and
    // those whole numbers are summed.
    virtual QString quantitySum(const QString &expr) const = 0;
    // Whether GROUP BY sorts every row it groups (SQLite) rather than hashing them
    // (PostgreSQL). Grouping a long period's lines into a few partners costs a sort of
    // every line there; summing each bill's lines first leaves one row per bill to
    // sort, but only pays where grouping sorts.
    virtual bool groupsBySorting() const = 0;
    // Case-insensitive LIKE with '\' as the escape character; bind the value through likeContains.
    virtual QString like(const QString &column) const = 0;
    static QString escapeLike(const QString &value);
    static QString likeContains(const QString &value) { return QLatin1Char('%') + escapeLike(value) + QLatin1Char('%'); }
    static QString likeStartsWith(const QString &value) { return escapeLike(value) + QLatin1Char('%'); }

    // Whole days from..to as the half-open range [from, to+1): "col >= ? AND col < ?".
    QString dayRange(const QString &column) const;
    static QVariantList dayRangeValues(const QDate &from, const QDate &to);
    // Numeric comparisons of money stored at four decimals.
    QString money(const QString &expr) const { return QStringLiteral("ROUND(%1, 4)").arg(expr); }
    // numerator / denominator, 0 when the denominator is 0 or empty. Money columns hold
    // whole numbers as integers on SQLite, so the division is forced to be exact there.
    static QString ratio(const QString &numerator, const QString &denominator)
    {
        return QStringLiteral("(CASE WHEN (%2) IS NULL OR (%2) = 0 THEN 0 ELSE (%1) * 1.0 / (%2) END)").arg(numerator, denominator);
    }
};
