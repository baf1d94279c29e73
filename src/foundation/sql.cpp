#include "sql.h"

#include "dialect.h"
#include "money.h"

#include <QSqlDriver>

namespace {

bool isUniqueError(const QSqlDatabase &db, const QSqlError &error)
{
    const DbKind kind = db.driverName() == QLatin1String("QPSQL") ? DbKind::Postgres : DbKind::Sqlite;
    return Dialect::of(kind).isUniqueViolation(error);
}

[[noreturn]] void fail(const QSqlDatabase &db, const QSqlError &error)
{
    throw DbError(error, isUniqueError(db, error));
}

} // namespace

namespace Sql {

QVariant bindable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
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
        return QDateTime(dt.date(), dt.time());
    }
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString s = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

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
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        fail(db, q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(bindable(v));
    if (!q.exec())
        fail(db, q.lastError());
    return q;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = exec(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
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
    Sql::run(m_db, dialect.beginWrite());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    Sql::run(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}
