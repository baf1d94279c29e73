/*
 * Holds picker rows in memory as a read-only table model, sorts them in place, and saves or
 * restores a QTableView's column layout. Each row keeps its position in the list given to setRows
 * as its source, so after any sort a caller maps a view row back to its own list through
 * sourceIndex. sortOnTitleClick connects header clicks to the model's sort and switches between
 * ascending and descending on repeated clicks of one column. The ViewLayout functions store and
 * reapply the header's visual order, widths and visibility under a key through GridLayoutFile,
 * matching columns by field name.
 */
#include "tfrmselectrows.h"

#include "gridlayout.h"
#include "money.h"
#include "sql.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

PickerRows::PickerRows(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void PickerRows::setColumns(const GridColumns &columns)
{
    // Changing the columns also drops every row, so columns are set before rows.
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    endResetModel();
}

void PickerRows::setRows(const QList<QVariantList> &rows)
{
    beginResetModel();
    m_rows.clear();
    for (int i = 0; i < rows.size(); ++i)
        m_rows.append({ i, rows[i] });
    endResetModel();
}

int PickerRows::sourceIndex(int row) const
{
    // -1 for any row outside the list.
    return row >= 0 && row < m_rows.size() ? m_rows[row].source : -1;
}

QVariant PickerRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // A row shorter than the columns gives an empty QVariant for the missing cells.
    return m_rows[row].values.value(column);
}

int PickerRows::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PickerRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PickerRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const GridColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Display text is formatted through the column kind and the masks; EditRole gives the raw
        // value, which sort compares.
        return GridValues::display(c, value(index.row(), index.column()), m_masks);
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int((c.isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PickerRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void PickerRows::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const GridColumn &c = m_columns[column];
    // Nulls sort before any value, and two nulls compare equal; numbers compare as Money, date
    // columns as date-times, anything else by locale-aware text.
    const auto less = [&](const Row &a, const Row &b) {
        const QVariant x = a.values.value(column), y = b.values.value(column);
        // Empty values first, as the database sorts NULL ascending.
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (c.isNumber())
            return Money::fromVariant(x) < Money::fromVariant(y);
        if (c.kind == ColumnKind::Date || c.kind == ColumnKind::DateTime)
            return Sql::toDateTime(x) < Sql::toDateTime(y);
        return QString::localeAwareCompare(x.toString(), y.toString()) < 0;
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes such as the current one and the selection are remembered by source before
    // the sort and pointed at their new rows after it.
    const QModelIndexList before = persistentIndexList();
    QList<int> sources;
    for (const QModelIndex &i : before)
        sources << m_rows.value(i.row()).source;
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) { return less(b, a); });
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        int row = -1;
        // A linear search per remembered index; an index whose source is no longer found becomes
        // invalid.
        for (int r = 0; r < m_rows.size() && row < 0; ++r) {
            if (m_rows[r].source == sources[i])
                row = r;
        }
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void sortOnTitleClick(QTableView *view)
{
    QHeaderView *h = view->horizontalHeader();
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    QObject::connect(h, &QHeaderView::sectionClicked, view, [view, h](int column) {
        // The header flips its marker itself on a click; the order is decided here.
        const bool again = h->property("ltSorted").toInt() == column + 1;
        const Qt::SortOrder order
            = again && h->property("ltDescending").toBool() == false ? Qt::DescendingOrder : Qt::AscendingOrder;
        view->model()->sort(column, order);
        h->setProperty("ltSorted", column + 1);
        h->setProperty("ltDescending", order == Qt::DescendingOrder);
        h->setSortIndicatorShown(true);
        h->setSortIndicator(column, order);
    });
}

namespace ViewLayout {

void restore(QTableView *view, const QStringList &fields, const QString &appPath, const QString &key)
{
    GridColumns columns;
    for (const QString &f : fields)
        columns << GridColumn(f, f);
    const QList<GridColumnLayout> saved = GridLayoutFile::load(appPath, key);
    // With no saved layout the view keeps the layout it was built with.
    if (saved.isEmpty())
        return;
    QHeaderView *h = view->horizontalHeader();
    int position = 0;
    // Saved columns are placed one after another from visual position 0 in the order
    // arrangeColumns gives; fields this view lacks are skipped.
    for (const GridColumnLayout &l : arrangeColumns(columns, saved)) {
        const int c = int(fields.indexOf(l.field));
        if (c < 0)
            continue;
        h->moveSection(h->visualIndex(c), position++);
        // Each column is shown, sized to its saved width, and then hidden again when it was saved
        // as not visible.
        h->setSectionHidden(c, false);
        h->resizeSection(c, l.width);
        h->setSectionHidden(c, !l.visible);
    }
}

bool save(const QTableView *view, const QStringList &fields, const QString &appPath, const QString &key)
{
    const QHeaderView *h = view->horizontalHeader();
    QList<GridColumnLayout> out;
    // Walks the visual order so that restore can put the columns back in the same sequence.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (c < 0 || c >= fields.size())
            continue;
        const bool hidden = h->isSectionHidden(c);
        const int width = h->sectionSize(c);
        // A hidden or zero-width column is saved with width 100, and its visibility is saved
        // separately.
        out << GridColumnLayout { fields[c], hidden || width <= 0 ? 100 : width, !hidden };
    }
    return GridLayoutFile::save(appPath, key, out);
}

} // namespace ViewLayout
