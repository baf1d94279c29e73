#pragma once

#include "billcolumns.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QLineEdit;

// The line grid of the bill editor: one row per line, column 0 the line number.
// Cells hold display text; the editor keeps the values in its bill model.
class BillGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit BillGrid(QWidget *parent = nullptr);

    void setColumns(const QList<BillColumn> &columns);
    const QList<BillColumn> &columns() const { return m_columns; }
    bool isEditable(int column) const;

    // Ends the open cell editor, keeping what was typed.
    void commitEditor();
    // Moves to the cell and, where the column can be edited, opens the cell editor.
    void moveTo(int row, int column);
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    // Enter in a cell (also while its editor is open); the editor decides the move.
    void enterPressed(int row, int column);
    // A double-click on the goods columns.
    void pickRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class BillCellDelegate;
    QList<BillColumn> m_columns;
    QPointer<QWidget> m_editor;
    bool m_readOnly = false;
};

// Cell editors with the column's character filter; Enter ends the edit and is
// handed to the grid.
class BillCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BillCellDelegate(BillGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    BillGrid *m_grid;
};
