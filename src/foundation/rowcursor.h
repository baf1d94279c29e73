#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Reads the rows of one SELECT a chunk at a time, so a list of a hundred thousand
// bills shows its first screen without waiting for the rest.
//
// SQLite hands rows over as they are read: a forward-only query on the connection
// itself. QPSQL would hold the whole result in memory before the first row, so on
// PostgreSQL the rows come through a server-side cursor, on a connection of the
// cursor's own (a cursor lives in a transaction, and the program's writes must not
// join it). The cursor's transaction is read-only and ends when the last row is read
// or the cursor is closed.
class RowCursor
{
public:
    RowCursor();
    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    // Runs the statement with `values` bound to its ? placeholders in order; throws
    // DbError. A cursor that was open is closed first.
    void open(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
    // Up to `count` further rows. Fewer mean the end was reached, or a read failed
    // (then error() says why); either way the cursor is closed afterwards.
    QList<QVariantList> fetch(int count);
    bool atEnd() const { return m_atEnd; }
    int columnCount() const { return m_columns; }
    // The result's column names; on PostgreSQL known once the first rows were fetched.
    const QStringList &columnNames() const { return m_names; }
    const QSqlError &error() const { return m_error; }
    void close();

    // `sql` with its ? placeholders (outside quoted text) numbered $1, $2, ...
    static QString numberedPlaceholders(const QString &sql);

private:
    bool serverSide() const;
    void openServerSide(const QString &sql, const QVariantList &values);
    QList<QVariantList> fetchServerSide(int count);
    void endTransaction();

    QSqlDatabase m_db;
    QString m_ownName;  // the cursor's own PostgreSQL connection, once made
    QSqlQuery m_query;
    QString m_preparedSql; // the text m_query holds prepared (SQLite)
    QSqlError m_error;
    int m_columns = 0;
    QStringList m_names;
    bool m_atEnd = true;
    bool m_inTransaction = false;
};
