#pragma once

#include "gridcolumn.h"
#include "pickers.h"
#include "tfrmbase.h"

class FieldComboBox;
class LtGrid;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class Tdm;

// The pickers of goods, partners and employees: a class tree at the left, the search
// bar on top ("查询字段", keyword, "查询(&F)"), a read-only list with title sorting, and
// the buttons to choose, to add a record and to go back. A picker is shown modally by
// its caller, which reads the choice afterwards.
//
// A concrete picker declares its columns and button captions in its constructor and
// says what choosing and adding mean.
class TfrmSelectBase : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmSelectBase(
        Tdm &dm, Pickers::Kind kind, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    Tdm &dm() const { return m_dm; }
    LtGrid *grid() const { return gdGrid; }

    // Fills the class tree, lists the root's records and restores the layout; runs
    // once, on the first show.
    void FormShow();

    FieldComboBox *cbbField;
    QLineEdit *edtKey; // each picker names it after its own box
    QPushButton *btnFind;
    QTreeWidget *trvClass;
    LtGrid *gdGrid;
    QLabel *lblHint;
    QPushButton *btnSelect;
    QPushButton *btnAdd;
    QPushButton *btnOut;

public slots:
    // A node was selected: the records of that class and of the classes below it.
    void trvClassChange();
    void btnFindClick();
    // "增加": the master-data editor in add mode, then every record of the table.
    void btnAddClick();
    void btnSelectClick() { Choose(); }
    void btnOutClick() { Back(); }

protected:
    virtual void Choose() = 0;
    // Closes; pickers whose back button forgets the choice override it.
    virtual void Back() { reject(); }
    // Opens the master-data editor; true when something was stored.
    virtual bool AddRecord() = 0;
    // After every new list (class, search, add); the list may be closed after an error.
    virtual void ListChanged() { }
    // Enter or a double-click on a row.
    virtual void RowActivated() { Choose(); }
    // At the end of the first show, after the layout was restored.
    virtual void AfterShow() { }

    // True when the list has a current row; otherwise warns with `emptyMessage`.
    bool HasCurrentRow(const QString &emptyMessage) const;

    void setColumns(const GridColumns &columns);
    // Reruns the list with a condition; a database error is shown and the list stays closed.
    bool OpenList(const Condition &condition);
    // The right-hand side under the search bar, holding the list.
    QSplitter *rightSide() const { return m_right; }
    QHBoxLayout *buttonBar() const { return m_buttons; }

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    Pickers::Kind m_kind;
    QSplitter *m_right;
    QHBoxLayout *m_buttons;
    bool m_shown = false;
};
