/*
 * Serves a list page's rows to its views, reading them lazily through a cursor. open stores the
 * database and query, runs the query and computes the footer sums; views then pull further chunks
 * through canFetchMore and fetchMore, and sortBy stores a new order and reruns the query while the
 * model is open. value() and cell() both index a row by position in fields(), which lists the
 * declared columns followed by the key fields not among them. setColumns and setKeyFields close
 * the model first, since rows read under the old field list would no longer line up, so open must
 * be called again afterwards.
 */
#include "listmodel.h"

#include "sql.h"

#include <QSqlError>
#include <QSqlRecord>

ListModel::ListModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void ListModel::setColumns(const GridColumns &columns)
{
    close();
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ListModel::setKeyFields(const QStringList &fields)
{
    close();
    m_keys = fields;
}

int ListModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList ListModel::fields() const
{
    QStringList out;
    for (const GridColumn &c : m_columns)
        out << c.field;
    for (const QString &k : m_keys) {
        if (!out.contains(k, Qt::CaseInsensitive))
            out << k;
    }
    return out;
}

void ListModel::open(const QSqlDatabase &db, const ListQuery &query)
{
    m_db = db;
    m_query = query;
    try {
        run();
        // Sums are computed only here and in setSumCaptions; sortBy reruns the rows but keeps the
        // sums, as the filter has not changed.
        computeSums();
    } catch (...) {
        // Any failure leaves the model closed before the exception reaches the caller, and opened
        // is then not emitted.
        close();
        throw;
    }
    emit opened();
}

void ListModel::run()
{
    // The reset covers clearing the rows and opening the cursor, so views never see stale rows; on
    // failure it is still ended before rethrowing, keeping begin and end paired.
    beginResetModel();
    m_rows.clear();
    m_readError.clear();
    try {
        m_cursor.open(m_db, rowsSql(), m_query.values());
    } catch (...) {
        m_cursor.close();
        endResetModel();
        throw;
    }
    m_open = true;
    endResetModel();
    // The first chunk is read after the reset and announced to views as inserted rows.
    fetch(FirstChunk);
}

void ListModel::fetch(int count)
{
    if (m_cursor.atEnd())
        return;
    const QList<QVariantList> read = m_cursor.fetch(count);
    if (!read.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + read.size() - 1));
        m_rows += read;
        endInsertRows();
    }
    const QSqlError error = m_cursor.error();
    // Checked after every chunk; the rows read before the error are kept, and the message counts
    // them.
    if (error.type() != QSqlError::NoError) {
        m_readError = QStringLiteral("读取数据时出错，列表中只显示了前 %1 条记录：%2")
                          .arg(m_rows.size())
                          .arg(error.text().trimmed());
        emit readFailed(m_readError);
    }
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool ListModel::canFetchMore(const QModelIndex &parent) const
{
    // False before open and after close, so views never ask a closed cursor for more.
    return !parent.isValid() && m_open && !m_cursor.atEnd();
}

void ListModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetch(Chunk);
}

void ListModel::computeSums()
{
    QStringList summed;
    for (const GridColumn &c : m_columns) {
        if (c.summed)
            summed << c.field;
    }
    m_sums = ListSql::footerSums(m_db, m_query, summed);
}

void ListModel::close()
{
    // Returns early only when no cursor is open and no sums are held, sparing the views a needless
    // reset.
    if (!m_open && m_sums.isEmpty())
        return;
    beginResetModel();
    m_open = false;
    m_sums.clear();
    m_rows.clear();
    m_cursor.close();
    m_readError.clear();
    endResetModel();
}

bool ListModel::isEmpty() const
{
    // A model that has read no rows yet but still has rows to fetch does not count as empty.
    return rowCount() == 0 && !canFetchMore();
}

bool ListModel::sortBy(const QString &field, bool descending)
{
    const int c = columnOf(field);
    // Unknown fields and calculated columns are refused: the order stays as it was and false is
    // returned.
    if (c < 0 || m_columns[c].calculated)
        return false;
    // Stored with the column's declared spelling, not the caller's case.
    m_order = { m_columns[c].field, descending };
    // While the model is closed the order is only stored.
    if (m_open) {
        try {
            run();
        } catch (...) {
            close();
            throw;
        }
    }
    return true;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    // Out-of-range columns are ignored, and sortBy's result is dropped, so a click on a calculated
    // column's title does nothing.
    if (column >= 0 && column < m_columns.size())
        sortBy(m_columns[column].field, order == Qt::DescendingOrder);
}

void ListModel::setSumCaptions(const QString &captionList)
{
    markSummed(m_columns, captionList);
    if (m_open)
        computeSums();
}

QVariant ListModel::value(int row, const QString &field) const
{
    // Matched without regard to case, so key fields that are not shown can be read too; rows not
    // yet fetched return an invalid value.
    const QStringList names = fields();
    int c = -1;
    for (int i = 0; i < names.size() && c < 0; ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            c = i;
    }
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return m_rows[row].value(c);
}

void ListModel::fetchAll()
{
    // Reads in BulkChunk steps until the cursor is at its end.
    while (canFetchMore())
        fetch(BulkChunk);
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

const QVariant &ListModel::cell(const QModelIndex &item) const
{
    // A reference is returned, so a missing cell refers to this static null value and not to a
    // temporary.
    static const QVariant none;
    if (item.row() >= m_rows.size())
        return none;
    const QVariantList &row = m_rows.at(item.row());
    return item.column() < row.size() ? row.at(item.column()) : none;
}

QVariant ListModel::data(const QModelIndex &item, int role) const
{
    if (!item.isValid() || item.column() >= m_columns.size())
        return {};
    const GridColumn &c = m_columns[item.column()];
    switch (role) {
    case Qt::DisplayRole:
        return GridValues::display(c, cell(item), m_masks);
    case Qt::EditRole:
        return cell(item);
    case Qt::TextAlignmentRole:
        if (c.isNumber())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (c.kind == ColumnKind::Bool)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // Vertical headers and out-of-range sections fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}
