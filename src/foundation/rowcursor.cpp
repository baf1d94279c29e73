/*
 * Pages through a SELECT's result: callers open(), call fetch() repeatedly, then close() or let
 * fetch() close it at the end. open() picks the path by driver. On SQLite it reuses one
 * forward-only prepared QSqlQuery. On QPSQL it declares a server-side cursor on a cloned
 * connection, held by name in m_ownName, inside a read-only transaction. fetch() reads from
 * m_query or issues FETCH on that connection; both paths set m_atEnd and m_error the same way, and
 * endTransaction() is the one place the cursor's transaction ends.
 */
#include "rowcursor.h"

#include "sql.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlRecord>

#include <libpq-fe.h>

namespace {

// One fixed name is enough: each RowCursor declares on its own connection, and close() ends the
// previous transaction, with its cursor, before the next DECLARE.
const char CursorName[] = "ltsale_rows";

QSqlError cursorError(const QString &text)
{
    return QSqlError(QString(), text.trimmed(), QSqlError::StatementError);
}

// A bound value as PostgreSQL reads it from text, the way QPSQL would have bound it.
QByteArray pgText(const QVariant &raw, bool *isNull)
{
    const QVariant v = Sql::bindable(raw);
    *isNull = v.isNull();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits let the server read back exactly the same double; for
        // example, 0.1 is sent as 0.10000000000000001.
        return QByteArray::number(v.toDouble(), 'g', 17);
    default:
        return v.toString().toUtf8();
    }
}

QStringList namesOf(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// Up to `count` rows of a query positioned before its next row.
QList<QVariantList> readRows(QSqlQuery &q, int count, int columns)
{
    QList<QVariantList> read;
    // The size is tested first so that no row is taken from the query beyond `count`; the next
    // fetch starts at the row after the last one returned.
    while (read.size() < count && q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << q.value(c);
        read << row;
    }
    return read;
}

bool sameServer(const QSqlDatabase &a, const QSqlDatabase &b)
{
    return a.hostName() == b.hostName() && a.port() == b.port() && a.databaseName() == b.databaseName()
        && a.userName() == b.userName() && a.connectOptions() == b.connectOptions();
}

} // namespace

RowCursor::RowCursor() = default;

RowCursor::~RowCursor()
{
    // close() rolls back on the own connection first, so the transaction ends before that
    // connection is closed and removed.
    close();
    if (!m_ownName.isEmpty()) {
        QSqlDatabase::database(m_ownName, false).close();
        QSqlDatabase::removeDatabase(m_ownName);
    }
}

bool RowCursor::serverSide() const
{
    return m_db.driverName() == QLatin1String("QPSQL");
}

QString RowCursor::numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        // Inside quotes only the matching quote ends the quoted text, so a quoted ? is kept; for
        // example, x = ? AND y = '?' becomes x = $1 AND y = '?'.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

void RowCursor::open(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    close();
    m_db = db;
    if (serverSide()) {
        openServerSide(sql, values);
        return;
    }
    // A list searched again runs the same text with other values: keep it prepared.
    if (m_preparedSql.isEmpty() || m_preparedSql != sql || m_query.driver() != db.driver()) {
        m_preparedSql.clear();
        m_query = QSqlQuery(db);
        m_query.setForwardOnly(true);
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query.prepare(sql)) {
            const QSqlError error = m_query.lastError();
            m_query = QSqlQuery();
            throw DbError(error, false);
        }
        m_preparedSql = sql;
    }
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, Sql::bindable(values.at(i)));
    if (!m_query.exec()) {
        const QSqlError error = m_query.lastError();
        // After a failed run the statement is forgotten as well, so the next open() prepares it
        // again.
        m_query = QSqlQuery();
        m_preparedSql.clear();
        throw DbError(error, false);
    }
    m_columns = m_query.record().count();
    m_names = namesOf(m_query.record());
    m_atEnd = false;
}

void RowCursor::openServerSide(const QString &sql, const QVariantList &values)
{
    QSqlDatabase own;
    if (!m_ownName.isEmpty()) {
        own = QSqlDatabase::database(m_ownName, false);
        // The cursor's connection is kept across opens. It is replaced only when `db` points at
        // another host, port, database, user or options, or when the connection is no longer open.
        if (!sameServer(own, m_db) || !own.isOpen()) {
            own = QSqlDatabase();
            QSqlDatabase::database(m_ownName, false).close();
            QSqlDatabase::removeDatabase(m_ownName);
            m_ownName.clear();
        }
    }
    if (m_ownName.isEmpty()) {
        static QAtomicInt serial;
        // The process-wide counter gives every cursor's connection a distinct name: ltsale-rows-1,
        // ltsale-rows-2, and so on.
        m_ownName = QStringLiteral("ltsale-rows-%1").arg(serial.fetchAndAddRelaxed(1) + 1);
        own = QSqlDatabase::cloneDatabase(m_db, m_ownName);
        if (!own.open())
            throw DbError(own.lastError(), false);
    }
    // The DECLARE has no WITH HOLD, so the cursor lasts only as long as this transaction.
    if (!own.transaction())
        throw DbError(own.lastError(), false);
    m_inTransaction = true;
    try {
        Sql::run(own, QStringLiteral("SET TRANSACTION READ ONLY"));
    } catch (...) {
        endTransaction();
        throw;
    }

    // DECLARE takes parameters only through the extended protocol; QPSQL prepares
    // with PREPARE, which does not take DECLARE, so this one statement goes to libpq.
    const QVariant handle = own.driver()->handle();
    const QByteArray type = handle.typeName();
    // The handle's type name depends on how the driver registered PGconn; any other type means no
    // libpq connection can be reached.
    PGconn *pg = type == "PGconn*" || type == "pg_conn*" ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
    if (!pg) {
        endTransaction();
        throw DbError(cursorError(QStringLiteral("无法取得数据库连接。")), false);
    }
    QByteArrayList texts;
    QList<const char *> params;
    for (const QVariant &v : values) {
        bool isNull = false;
        texts << pgText(v, &isNull);
        params << (isNull ? nullptr : texts.last().constData());
    }
    const QByteArray declare = QByteArrayLiteral("DECLARE ") + CursorName + QByteArrayLiteral(" NO SCROLL CURSOR FOR ")
        + numberedPlaceholders(sql).toUtf8();
    // Null parameter types let the server infer them; null lengths and formats send every value as
    // text, and the final 0 asks for text results.
    PGresult *result = PQexecParams(pg, declare.constData(), int(params.size()), nullptr, params.constData(),
        nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const QString message = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    if (!ok) {
        endTransaction();
        throw DbError(cursorError(message), false);
    }
    // Column count and names stay empty until the first FETCH returns a record.
    m_atEnd = false;
}

QList<QVariantList> RowCursor::fetch(int count)
{
    // A non-positive count returns nothing and leaves the cursor as it was.
    if (m_atEnd || count <= 0)
        return {};
    if (serverSide())
        return fetchServerSide(count);
    const QList<QVariantList> read = readRows(m_query, count, m_columns);
    // next() says false on a failed read as well as after the last row.
    m_error = m_query.lastError();
    if (read.size() < count || m_error.type() != QSqlError::NoError) {
        m_atEnd = true;
        m_query.finish();
    }
    return read;
}

QList<QVariantList> RowCursor::fetchServerSide(int count)
{
    QList<QVariantList> read;
    QSqlQuery q(QSqlDatabase::database(m_ownName, false));
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // On a failed FETCH `read` stays empty, and the lastError() check below ends the cursor.
    if (q.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(QLatin1String(CursorName)))) {
        m_columns = q.record().count();
        m_names = namesOf(q.record());
        read = readRows(q, count, m_columns);
    }
    m_error = q.lastError();
    if (read.size() < count || m_error.type() != QSqlError::NoError) {
        m_atEnd = true;
        // The query is let go before the rollback, so it no longer holds a result on the
        // connection when the transaction ends.
        q = QSqlQuery();
        endTransaction();
    }
    return read;
}

void RowCursor::endTransaction()
{
    // The flag makes the call repeatable: close(), a failed open and the last fetch may all reach
    // it.
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    // Nothing was written: ending the read-only transaction closes the cursor.
    QSqlDatabase::database(m_ownName, false).rollback();
}

void RowCursor::close()
{
    // Finished, not dropped: the prepared statement serves the next open.
    m_query.finish();
    endTransaction();
    m_atEnd = true;
    m_columns = 0;
    m_names.clear();
    m_error = QSqlError();
}
