#include "listmodel.h"

#include "sql.h"

ListModel::ListModel(QObject *parent)
    : QSqlQueryModel(parent)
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
        computeSums();
    } catch (...) {
        close();
        throw;
    }
    emit opened();
}

void ListModel::run()
{
    // Scrollable, so that the model can go back to any row it has fetched; on
    // PostgreSQL this also frees the connection at once for the line grid's query.
    QSqlQuery q(m_db);
    q.setForwardOnly(false);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(rowsSql()))
        throw DbError(q.lastError(), false);
    for (const QVariant &v : m_query.values())
        q.addBindValue(Sql::bindable(v));
    if (!q.exec())
        throw DbError(q.lastError(), false);
    m_open = true;
    setQuery(std::move(q));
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
    if (!m_open && m_sums.isEmpty())
        return;
    m_open = false;
    m_sums.clear();
    clear();
}

bool ListModel::isEmpty() const
{
    return rowCount() == 0 && !canFetchMore();
}

bool ListModel::sortBy(const QString &field, bool descending)
{
    const int c = columnOf(field);
    if (c < 0 || m_columns[c].calculated)
        return false;
    m_order = { m_columns[c].field, descending };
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
    const QStringList names = fields();
    int c = -1;
    for (int i = 0; i < names.size() && c < 0; ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            c = i;
    }
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return QSqlQueryModel::data(createIndex(row, c), Qt::DisplayRole);
}

void ListModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex &item, int role) const
{
    if (!item.isValid() || item.column() >= m_columns.size())
        return {};
    const GridColumn &c = m_columns[item.column()];
    switch (role) {
    case Qt::DisplayRole:
        return GridValues::display(c, QSqlQueryModel::data(item, Qt::DisplayRole), m_masks);
    case Qt::EditRole:
        return QSqlQueryModel::data(item, Qt::DisplayRole);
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
    return QSqlQueryModel::headerData(section, orientation, role);
}
