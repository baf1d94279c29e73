/*
 * A table widget for bill lines and the delegate that edits its cells. setColumns stores
 * BillColumn descriptions, which decide which cells can be edited and what can be typed. Enter,
 * pressed either on the grid or inside an open cell editor, becomes enterPressed(row, column) so
 * the owner chooses the next cell. The delegate records its current editor in the grid's m_editor,
 * which lets commitEditor and moveTo commit a pending edit before focus moves. A double click on
 * column 1 or 2 emits pickRequested instead of editing.
 */
#include "billgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

BillGrid::BillGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("strGrid"));
    setItemDelegate(new BillCellDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // With AnyKeyPressed, typing on a selected editable cell opens its editor at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(25);
    horizontalHeader()->setFixedHeight(30);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(215,215,215); }"
                                 "QHeaderView::section { background-color: rgb(218,236,249); padding-left: 6px;"
                                 " border: 0px; border-right: 1px solid rgb(215,215,215);"
                                 " border-bottom: 1px solid rgb(215,215,215); }"));
}

void BillGrid::setColumns(const QList<BillColumn> &columns)
{
    // The stored list drives isEditable and the delegate's validator, so it must be set before
    // cells are edited.
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QStringList titles;
    for (const BillColumn &c : columns)
        titles << c.title;
    setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).width);
}

bool BillGrid::isEditable(int column) const
{
    // Also false for a read-only grid and for -1, which currentColumn gives when there is no
    // current cell.
    return !m_readOnly && column >= 0 && column < m_columns.size() && m_columns.at(column).editable;
}

void BillGrid::commitEditor()
{
    // A pointer left over from an editor that is no longer open is only cleared, never committed.
    if (!m_editor || state() != QAbstractItemView::EditingState) {
        m_editor = nullptr;
        return;
    }
    auto *delegate = static_cast<BillCellDelegate *>(itemDelegate());
    QWidget *editor = m_editor;
    // The pointer is cleared before the signals, so it never outlives the editor being closed.
    m_editor = nullptr;
    // Emitting the delegate's own signals makes the view store the text into the item and close
    // the editor, as if the user had finished editing.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void BillGrid::moveTo(int row, int column)
{
    // Committing first puts the typed value into the old cell before the current cell changes.
    commitEditor();
    setFocus();
    setCurrentCell(row, column);
    // Only an editable cell that already has an item opens an editor; otherwise the cell is just
    // selected.
    if (isEditable(column) && item(row, column))
        editItem(item(row, column));
}

void BillGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter is consumed here, replacing the view's default movement with the owner's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed(currentRow(), currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void BillGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Columns 1 and 2 open the picker in place of editing. On a read-only grid the default double
    // click applies.
    if (at.isValid() && (at.column() == 1 || at.column() == 2) && !m_readOnly) {
        setCurrentCell(at.row(), at.column());
        emit pickRequested();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

BillCellDelegate::BillCellDelegate(BillGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

QWidget *BillCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Returning no editor leaves the cell uneditable even when an edit trigger fires.
    if (!m_grid->isEditable(index.column()))
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    const QString allowed = m_grid->columns().at(index.column()).allowed;
    if (!allowed.isEmpty()) {
        // Only two patterns exist: digits and points, plus a minus sign when the column's allowed
        // set contains '-'.
        const QString pattern = allowed.contains(QLatin1Char('-')) ? QStringLiteral("[0-9.\\-]*") : QStringLiteral("[0-9.]*");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    }
    // createEditor is const, hence the cast. The record lets commitEditor finish this edit later.
    const_cast<BillGrid *>(m_grid)->m_editor = edit;
    return edit;
}

void BillCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Line rows alternate light grey and white, as the shop's paper forms do.
    if (!(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, index.row() % 2 == 0 ? QColor(245, 245, 245) : QColor(Qt::white));
    QStyleOptionViewItem o = option;
    o.palette.setColor(QPalette::Text, Qt::black);
    // Text is inset by 2 pixels beyond the delegate's normal margin.
    o.rect.adjust(2, 0, 0, 0);
    QStyledItemDelegate::paint(painter, o, index);
}

bool BillCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The value is committed and the editor closed before enterPressed, so the handler sees
        // the stored value. Returning true keeps the key from the editor and the view.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *editor = qobject_cast<QWidget *>(object);
            m_grid->m_editor = nullptr;
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit m_grid->enterPressed(m_grid->currentRow(), m_grid->currentColumn());
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
