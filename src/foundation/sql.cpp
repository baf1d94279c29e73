/*
 * Wraps Qt SQL for the program. Every statement runs through exec or run, and any driver failure
 * becomes a DbError whose reason and retriability causeOf reads from the native error code, with
 * messageOf supplying the message. Transaction objects keep a per-connection nesting count in a
 * mutex-guarded table: the first one on a connection begins the dialect's write transaction, and
 * deeper ones become savepoints numbered by depth. retryConflicts reads the same count through
 * Transaction::isActive, so it never retries inside an outer transaction. bindable and the to*
 * readers convert values going to and coming from the backends.
 */
#include "sql.h"

#include "dialect.h"
#include "money.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QSqlDriver>

namespace {

// The connection is ignored; passing false lets causeOf choose the reason instead of forcing a
// unique violation.
[[noreturn]] void fail(const QSqlDatabase &, const QSqlError &error)
{
    throw DbError(error, false);
}

// A default Cause means Other and not retriable, and that is what every unmatched branch of
// causeOf returns as {}.
struct Cause
{
    DbError::Reason reason = DbError::Other;
    bool retriable = false;
};

// PostgreSQL reports a five-character SQLSTATE, SQLite its (extended) result code.
Cause causeOf(const QSqlError &error)
{
    const QString code = error.nativeErrorCode().trimmed();
    // A five-character code is read as a PostgreSQL SQLSTATE; anything else is tried as a SQLite
    // integer result code.
    if (code.size() == 5) {
        if (code == QLatin1String("23505"))
            return {DbError::Unique};
        // Only these two codes are retriable; 55P03 is reported as a conflict but not retriable,
        // so retryConflicts passes it straight up.
        if (code == QLatin1String("40P01") || code == QLatin1String("40001"))
            return {DbError::Conflict, true};
        if (code == QLatin1String("55P03"))
            return {DbError::Conflict};
        if (code == QLatin1String("22001"))
            return {DbError::TooLong};
        if (code == QLatin1String("22003"))
            return {DbError::Range};
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
            return {DbError::Connection};
        return {};
    }
    bool numeric = false;
    const int n = code.toInt(&numeric);
    // An empty or non-numeric code skips this block and is judged only by the error type below.
    if (numeric) {
        if (n == 2067 || n == 1555 || error.databaseText().contains(QLatin1String("UNIQUE constraint failed")))
            return {DbError::Unique};
        // Masking keeps the primary result code, so an extended code such as 261 (261 & 0xff = 5)
        // also counts as busy; SQLite conflicts are never marked retriable.
        if ((n & 0xff) == 5 || (n & 0xff) == 6) // SQLITE_BUSY, SQLITE_LOCKED
            return {DbError::Conflict};
        if ((n & 0xff) == 18) // SQLITE_TOOBIG
            return {DbError::TooLong};
        return {};
    }
    if (error.type() == QSqlError::ConnectionError)
        return {DbError::Connection};
    return {};
}

QString messageOf(const QSqlError &error, DbError::Reason reason)
{
    switch (reason) {
    case DbError::Unique: return DbMessages::Unique;
    case DbError::Conflict: return DbMessages::Conflict;
    case DbError::TooLong: return DbMessages::TooLong;
    case DbError::Range: return DbMessages::Range;
    case DbError::Connection: return DbMessages::Connection;
    case DbError::Other: break;
    }
    // The caller's own prefix says what failed; the driver's words say why.
    return error.text().trimmed();
}

// Open transactions per connection name. Connections belong to one thread each,
// but tests run several stations in threads, so the table itself is guarded.
QMutex depthMutex;
QHash<QString, int> &depths()
{
    static QHash<QString, int> table;
    return table;
}

// Returns the count after the change, e.g. 1 for an outer transaction and 2 for one nested in it;
// the entry is dropped at zero, so isActive reads 0 and closed names do not linger.
int adjustDepth(const QSqlDatabase &db, int delta)
{
    QMutexLocker lock(&depthMutex);
    int &d = depths()[db.connectionName()];
    d += delta;
    const int result = d;
    if (d <= 0)
        depths().remove(db.connectionName());
    return result;
}

} // namespace

DbError::DbError(const QSqlError &error, Reason reason, bool retriable)
    : LtError(messageOf(error, reason)), m_error(error), m_reason(reason), m_retriable(retriable)
{
}

// A forced unique violation is never retriable; otherwise causeOf is evaluated once for the reason
// and once for retriability.
DbError::DbError(const QSqlError &error, bool unique)
    : DbError(error, unique ? Unique : causeOf(error).reason, !unique && causeOf(error).retriable)
{
}

RowCountError::RowCountError(int expected, int actual)
    : LtError(QStringLiteral("应修改 %1 行数据，实际修改了 %2 行：记录可能已被其他用户修改或删除。").arg(expected).arg(actual)),
      m_expected(expected), m_actual(actual)
{
}

namespace Sql {

QVariant bindable(const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid date or time binds as a null QVariant of type QString, so the driver sends NULL.
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // Plain dates get a midnight time, so they compare equal to stored date-time text for the
        // start of that day.
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
                           : QVariant(QMetaType(QMetaType::QString));
    }
    default:
        if (value.userType() == qMetaTypeId<Money>())
            return value.value<Money>().toSql();
        return value;
    }
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        // Timestamps without a zone come back as wall-clock values; keep them so.
        const QDateTime dt = value.toDateTime();
        // Rebuilding from date and time drops any zone the driver attached and keeps the
        // wall-clock reading.
        return QDateTime(dt.date(), dt.time());
    }
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString s = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        // As a last resort only the first ten characters are parsed, giving midnight of that day;
        // if that fails too, an invalid QDateTime is returned.
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Text counts as true only for "1", "true" or "t" after trimming and lowering, so "yes" reads
// false; other types use QVariant::toBool.
bool toBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t");
    }
    return value.toBool();
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // High precision keeps numeric columns from being rounded through double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        fail(db, q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(bindable(v));
    if (!q.exec())
        fail(db, q.lastError());
    return q;
}

void execAffecting(const QSqlDatabase &db, const QString &sql, const QVariantList &values, int expected)
{
    QSqlQuery q = exec(db, sql, values);
    // If the driver cannot tell the count it reports -1, which never equals expected and so
    // throws.
    const int actual = q.numRowsAffected();
    if (actual != expected)
        throw RowCountError(expected, actual);
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = exec(db, sql, values);
    // An aggregate over no rows still yields one row, so MAX over an empty table returns a null
    // QVariant, not an invalid one.
    return q.next() ? q.value(0) : QVariant();
}

void retryConflicts(const QSqlDatabase &db, const std::function<void()> &work)
{
    constexpr int attempts = 6;
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError &e) {
            // The error goes up when it is not retriable, after the sixth attempt, or while any
            // Transaction is open on this connection.
            if (!e.isRetriable() || attempt >= attempts || Transaction::isActive(db))
                throw;
        }
        // The other station's transaction ends meanwhile; a random pause keeps two
        // stations that failed together from meeting again.
        QThread::msleep(QRandomGenerator::global()->bounded(10, 40) * attempt);
    }
}

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(db, q.lastError());
}

} // namespace Sql

Transaction::Transaction(const QSqlDatabase &db, const Dialect &dialect)
    : m_db(db)
{
    // The depth is counted before beginning so savepoint() can name it; if the begin fails, the
    // count is undone and the error rethrown.
    m_depth = adjustDepth(m_db, +1);
    try {
        Sql::run(m_db, m_depth == 1 ? dialect.beginWrite() : QStringLiteral("SAVEPOINT ") + savepoint());
    } catch (...) {
        adjustDepth(m_db, -1);
        throw;
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // A bare QSqlQuery ignores failures so the destructor never throws; releasing after the
    // rollback frees the savepoint name for the next nested transaction at this depth.
    QSqlQuery q(m_db);
    if (m_depth == 1) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint());
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint());
    }
    adjustDepth(m_db, -1);
}

void Transaction::commit()
{
    Q_ASSERT(m_open);
    // If this throws, m_open stays true, so the destructor still rolls back and lowers the depth.
    Sql::run(m_db, m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepoint());
    m_open = false;
    adjustDepth(m_db, -1);
}

bool Transaction::isActive(const QSqlDatabase &db)
{
    QMutexLocker lock(&depthMutex);
    return depths().value(db.connectionName()) > 0;
}

QString Transaction::savepoint() const
{
    // Named by depth, so the first nested transaction uses lt_sp2.
    return QStringLiteral("lt_sp%1").arg(m_depth);
}

namespace RowVersion {

int next()
{
    // The range starts at 1, so a fresh version is never the 0 that of() gives unversioned rows.
    return int(QRandomGenerator::system()->bounded(1u, 0x7fffffffu));
}

int of(const QVariant &stored)
{
    return stored.isNull() ? 0 : stored.toInt();
}

} // namespace RowVersion
