#pragma once

#include "gridcolumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

class QTableView;

// Rows held in memory, for the picker grids whose rows are not a plain list query
// (the bill picker's captioned columns, the fee items). Read only; sort() reorders
// the rows in place, so a title click needs no new query.
class PickerRows : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PickerRows(QObject *parent = nullptr);

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    void setMasks(const DisplayMasks &masks) { m_masks = masks; }
    // Each row holds one value per column, in column order.
    void setRows(const QList<QVariantList> &rows);
    void clearRows() { setRows({}); }

    // The row's place in the list given to setRows, whatever the sort did since.
    int sourceIndex(int row) const;
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Row
    {
        int source;
        QVariantList values;
    };
    GridColumns m_columns;
    DisplayMasks m_masks;
    QList<Row> m_rows;
};

// Title clicks of a plain table view: ascending first, then the other way on each
// further click on the same column.
void sortOnTitleClick(QTableView *view);

// Column order, widths and visibility of a plain table view, kept under GridDB like
// the list grids. `fields` names the model's columns in order.
namespace ViewLayout {
void restore(QTableView *view, const QStringList &fields, const QString &appPath, const QString &key);
bool save(const QTableView *view, const QStringList &fields, const QString &appPath, const QString &key);
} // namespace ViewLayout
