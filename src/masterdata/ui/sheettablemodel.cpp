/*
 * Serves a SheetTable to views as a read-only grid. setTable replaces the whole table inside a
 * model reset, and rowCount and columnCount report the table as a flat list. data turns each cell
 * into display text through text() and right-aligns numbers. headerData puts the headings across
 * the top and the sheet's own row numbers down the side.
 */
#include "sheettablemodel.h"

#include "common.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

void SheetTableModel::setTable(const SheetTable &table)
{
    // The reset wraps the assignment so attached views drop every index into the old table before
    // its rows are replaced.
    beginResetModel();
    m_table = table;
    endResetModel();
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QString SheetTableModel::text(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::QDate:
        return cell.toDate().toString(Formats::Date);
    case QMetaType::QDateTime: {
        const QDateTime t = cell.toDateTime();
        // A date-time at exactly midnight shows as a plain date, so a cell read as 2024-03-01
        // 00:00 looks the same as a date cell.
        return t.time() == QTime(0, 0) ? t.date().toString(Formats::Date) : t.toString(Formats::DateTime);
    }
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // Whole finite doubles below 1e15 in magnitude print through qint64, so 12.0 shows as
        // "12". Anything else uses 15 significant digits, so 0.1 shows as "0.1".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return cell.toString();
    }
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rows.size())
        return {};
    const QVariantList &row = m_table.rows[index.row()];
    // A row may hold fewer cells than there are headings; the missing cells give an empty value
    // instead of indexing past the row.
    if (index.column() >= row.size())
        return {};
    const QVariant &cell = row[index.column()];
    if (role == Qt::DisplayRole)
        return text(cell);
    if (role == Qt::TextAlignmentRole && cell.typeId() == QMetaType::Double)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_table.columns.size() ? m_table.columns[section] : QVariant();
    if (section < m_table.rowNumbers.size())
        return m_table.rowNumbers[section];
    // Without stored row numbers the label is section + 2, so the first data row reads 2, as if
    // the heading sat on sheet row 1.
    return section + 2;
}
