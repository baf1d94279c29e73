#pragma once

#include "fieldcombobox.h"
#include "fieldsearch.h"
#include "tfrmbasebaseinfomanager.h"

#include <functional>

class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// Master-data list with a class tree at the left and a field search bar on top
// (goods, customers and suppliers, employees).
class TfrmBaseBaseInfoLeftManager : public TfrmBaseBaseInfoNotLeftManager, public FieldSearchBar
{
    Q_OBJECT
public:
    TfrmBaseBaseInfoLeftManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // Fills cbbField (already cleared): by default one item per declared search field.
    virtual void FillQueryField();
    // Builds the condition of one field and refreshes; a bad value shows its message
    // and leaves the list as it is.
    virtual void QueryRecord(const SearchField &field, const QString &value, bool exact);

    // The class tree at the left: filled from its class table when the page opens
    // (the root "所有类别" selected, so the whole list loads); selecting a class lists
    // its records and those of every class below it; N16 "刷新类别" refills it.
    void tvClassChange();
    void refreshClasses();
    // "刷新" reads the class tree again too.
    void btnRefreshClick() override;

    QWidget *Panel2;
    QTreeWidget *tvClass;
    QTreeWidgetItem *rootClass;
    QSplitter *BaseLeft;
    QMenu *PopupMenu1;

public slots:
    void btnSearchClick();

protected:
    void setSearchFields(const SearchFields &fields) { m_searchFields = fields; }
    // The class table of the tree (ZlSpClass, ZlCustomClass, ZlEmployeeClass).
    void setClassTable(const QString &classTable) { m_classTable = classTable; }
    // The print button becomes "导入" for the page's spreadsheet import: `run` shows the
    // import window and says whether it stored anything, and then the list is read again.
    void offerImport(const QString &hint, std::function<bool()> run);
    void PrintRecord() override;
    void loadList() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the tree again, staying on the selected class.
    void keepClasses();

    SearchFields m_searchFields;
    QString m_classTable;
    std::function<bool()> m_import;
};
