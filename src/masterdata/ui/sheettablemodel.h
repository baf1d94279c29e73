#pragma once

#include "sheetbook.h"

#include <QAbstractTableModel>

// A worksheet (or the import's problem list) shown read-only in a grid: its headings
// as column titles and the sheet's own row numbers at the left, so what the user sees
// matches the spreadsheet program.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(const SheetTable &table);
    const SheetTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A cell as the sheet shows it: dates as yyyy-MM-dd, whole numbers without a point.
    static QString text(const QVariant &cell);

private:
    SheetTable m_table;
};
