/*
 * Runs SQL an operator types in under the SQL tool's menu right. runUpdate executes the text one
 * command at a time, and SqlResultModel shows a query's rows through a cursor, read a chunk at a
 * time as a view asks for more. Both check the right before touching the database.
 */
#include "sqltool.h"

#include "appsettings.h"
#include "lterror.h"
#include "maintenance.h"
#include "sql.h"
#include "tdm.h"

#include <QRegularExpression>

namespace SqlTool {

void requireRight(Tdm &dm)
{
    Maintenance::requireMenuRight(dm, MenuName, MenuCaption);
}

QStringList commands(const QString &text)
{
    QStringList out;
    // Any line ending splits the text, and each non-blank line, trimmed, is one command:
    // "a\r\n\r\nb " gives a and b.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString c = line.trimmed();
        if (!c.isEmpty())
            out << c;
    }
    return out;
}

UpdateResult runUpdate(Tdm &dm, const QString &text)
{
    requireRight(dm);
    UpdateResult r;
    // Stops at the first failing command; done counts the commands run before it. No transaction
    // is opened here, so those earlier commands stay executed.
    for (const QString &command : commands(text)) {
        try {
            Sql::run(dm.db(), command);
        } catch (const DbError &e) {
            r.error = e.message();
            return r;
        }
        ++r.done;
    }
    return r;
}

} // namespace SqlTool

SqlResultModel::SqlResultModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void SqlResultModel::open(Tdm &dm, const QString &sql)
{
    // One reset spans the whole open, and the catch path ends it before rethrowing, so begin and
    // end always pair.
    beginResetModel();
    m_cursor.close();
    m_rows.clear();
    m_names.clear();
    m_readError.clear();
    try {
        SqlTool::requireRight(dm);
        QString text = sql.trimmed();
        // A trailing ";" is habit; the cursor takes a single statement without it.
        while (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        m_cursor.open(dm.db(), text, {});
        // The first chunk is read here, so an error in the statement is thrown to the caller
        // instead of arriving later through readFailed.
        m_rows = m_cursor.fetch(Chunk);
        if (m_cursor.error().type() != QSqlError::NoError)
            throw DbError(m_cursor.error(), false);
        m_names = m_cursor.columnNames();
    } catch (...) {
        m_cursor.close();
        m_rows.clear();
        m_names.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void SqlResultModel::close()
{
    beginResetModel();
    m_cursor.close();
    m_rows.clear();
    m_names.clear();
    m_readError.clear();
    endResetModel();
}

int SqlResultModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

bool SqlResultModel::canFetchMore(const QModelIndex &parent) const
{
    // While the cursor has rows left, a view calls fetchMore when it scrolls near the end.
    return !parent.isValid() && !m_cursor.atEnd();
}

void SqlResultModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetch(Chunk);
}

void SqlResultModel::fetch(int count)
{
    const QList<QVariantList> more = m_cursor.fetch(count);
    if (!more.isEmpty()) {
        // With 100 rows held and 50 fetched, rows 100 to 149 are announced as inserted.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
        m_rows += more;
        endInsertRows();
    }
    // Only the first read error after an open is emitted, since m_readError is cleared only by
    // open and close.
    if (m_cursor.error().type() != QSqlError::NoError && m_readError.isEmpty()) {
        m_readError = m_cursor.error().text().trimmed();
        emit readFailed(m_readError);
    }
}

QVariant SqlResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant &v = m_rows.at(index.row()).value(index.column());
    // Stored values as they are, dates included: no time-zone work per cell.
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant SqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_names.value(section);
    // Row headers count from 1.
    return section + 1;
}
