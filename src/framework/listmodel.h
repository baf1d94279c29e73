#pragma once

#include "gridcolumn.h"
#include "listquery.h"
#include "rowcursor.h"

#include <QAbstractTableModel>

// The read-only rows of a list grid. It holds one cursor over the page's filter and
// reads rows from it in small chunks as they are scrolled into sight, so a list
// shows every row of its filter and still opens at once, whatever its size. Sorting runs the query
// again with ORDER BY, so it covers rows not yet fetched; the footer sums are summed
// by the database over the whole filter.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListModel(QObject *parent = nullptr);

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    // Fields read with each row but not shown (keys of the editor and of the line grid).
    void setKeyFields(const QStringList &fields);
    const QStringList &keyFields() const { return m_keys; }
    void setMasks(const DisplayMasks &masks) { m_masks = masks; }
    const DisplayMasks &masks() const { return m_masks; }
    // Column index of a declared field (without regard to case), -1 when none.
    int columnOf(const QString &field) const;

    // Runs the query; on failure throws DbError and the model is closed.
    void open(const QSqlDatabase &db, const ListQuery &query);
    void close();
    bool isOpen() const { return m_open; }
    // No row at all in the filter (not merely none fetched yet).
    bool isEmpty() const;
    const ListQuery &listQuery() const { return m_query; }
    QSqlDatabase database() const { return m_db; }

    // Order by a declared, not computed column; false (and nothing runs) otherwise.
    bool sortBy(const QString &field, bool descending);
    void setOrder(const ListOrder &order) { m_order = order; }
    const ListOrder &order() const { return m_order; }
    void sort(int column, Qt::SortOrder order) override;

    // The fields of the current rows, in the order the SQL reads them.
    QStringList fields() const;
    QString rowsSql() const { return ListSql::rows(m_query, fields(), m_order); }

    // Every summed column's total over the whole filter.
    const QMap<QString, Money> &sums() const { return m_sums; }
    Money sum(const QString &field) const { return m_sums.value(field); }
    // Marks summed columns by caption list and sums them when the list is open.
    void setSumCaptions(const QString &captionList);

    // Raw value of a field (declared or key) in a row.
    QVariant value(int row, const QString &field) const;
    // Fetches every remaining row (navigation to the last row needs them).
    void fetchAll();
    // Why the last read of further rows failed, empty when none did. The list then
    // holds only the rows read before and fetches no more: it is not complete.
    const QString &readError() const { return m_readError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows read when the list opens (a tall screen's worth) and on each further fetch.
    static constexpr int FirstChunk = 50;
    static constexpr int Chunk = 200;
    // Rows per read when every row is wanted (fetchAll): fewer round trips to the server.
    static constexpr int BulkChunk = 5000;

signals:
    void opened();
    // Reading further rows failed (once per query); the message says why.
    void readFailed(const QString &message);

private:
    void run();
    void computeSums();
    void fetch(int count);
    const QVariant &cell(const QModelIndex &item) const;

    GridColumns m_columns;
    QStringList m_keys;
    DisplayMasks m_masks;
    QSqlDatabase m_db;
    ListQuery m_query;
    ListOrder m_order;
    QMap<QString, Money> m_sums;
    RowCursor m_cursor;
    QList<QVariantList> m_rows;
    bool m_open = false;
    QString m_readError;
};
