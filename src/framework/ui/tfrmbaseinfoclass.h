#pragma once

#include "classtree.h"
#include "tfrmbasemanager.h"

class QMenu;
class QTreeWidget;

// A class manager page: a toolbar and the class tree, no grid. The three pages
// differ only in their class table.
class TfrmBaseInfoClass : public TfrmBaseManager
{
    Q_OBJECT
public:
    TfrmBaseInfoClass(
        Tdm &dm, const QString &formName, const QString &caption, const QString &classTable, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return tvClass; }
    QAction *popupItem(const QString &name) const;

    virtual void AddClass();
    virtual void AddSubClass();
    virtual void EditClass();
    virtual void DelClass();
    virtual void RefreshClass();

protected:
    void loadList() override { RefreshClass(); }
    // No grid, so no layout to keep.
    void FormClose() override { }

private:
    // Shows the changed tree here and in every page that has the same classes.
    void classesChanged();
    void addPopupItem(const QString &name, const QString &caption, const QString &buttonName);

    const ClassTable &m_table;
    QTreeWidget *tvClass;
    QMenu *PopupMenu1;
};

class TfrmZlSpInfoClass : public TfrmBaseInfoClass
{
    Q_OBJECT
public:
    explicit TfrmZlSpInfoClass(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmZlCustomClass : public TfrmBaseInfoClass
{
    Q_OBJECT
public:
    explicit TfrmZlCustomClass(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmZlEmployeeClass : public TfrmBaseInfoClass
{
    Q_OBJECT
public:
    explicit TfrmZlEmployeeClass(Tdm &dm, QWidget *parent = nullptr);
};

// The menu item of the manager page of a class table ("ZlSpClass" -> "mmSpClass"):
// its rights govern every change of those classes. Empty for another table.
QString classPageMenu(const QString &classTable);

// The three pages under their menu items (mmSpClass, mmCustomClass, mmEmpClass).
void registerClassPages(Tdm &dm);
