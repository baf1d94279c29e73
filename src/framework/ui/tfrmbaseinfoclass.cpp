/*
 * Builds the class manager pages: a toolbar of class actions, a tree widget in place of the hidden
 * grid, and a popup menu on the tree whose items press the toolbar buttons. Add, add-child, rename
 * and delete each pass the tree's selected item to ClassTree. When ClassTree reports a change, the
 * page rebuilds the tree and announces the class table through ClassTreeChanges. classPageMenu
 * maps the three class tables to menu names, and registerClassPages registers one page constructor
 * under each of those names.
 */
#include "tfrmbaseinfoclass.h"

#include "classtreeview.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "userdialogs.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmBaseInfoClass::TfrmBaseInfoClass(
    Tdm &dm, const QString &formName, const QString &caption, const QString &classTable, QWidget *parent)
    : TfrmBaseManager(dm, formName, caption, parent)
    , m_table(ClassTree::table(classTable))
{
    // Each action meets the right of its button as it runs, however it is reached.
    addButtons({
        { "btnAdd", nullptr, [this] { AddClass(); }, "  新建同级  " },
        { "btnAddSub", nullptr, [this] { AddSubClass(); }, "新建下级" },
        { "btnMod", nullptr, [this] { EditClass(); }, "修改" },
        { "btnDel", nullptr, [this] {
             // The question lives in the button's action, so the popup's delete item, which clicks
             // this button, asks it too.
             if (AskYesNo(QStringLiteral("是否真的要删除该类别？")))
                 DelClass();
         }, "删除" },
        { "btnView", nullptr, {}, "查看" },
        { "btnRefresh", nullptr, [this] { RefreshClass(); }, "刷新" },
        { "btnExcel", nullptr, {}, "导出" },
        { "btnPrint", nullptr, {}, "打印" },
        { "btnFirst" },
        { "btnUp" },
        { "btnNext" },
        { "btnLast" },
        { "btnClose", nullptr, {}, "退出" },
    });
    // The buttons exist but are hidden; through the base menuMayRun, hidden buttons do nothing
    // when reached from the popup.
    for (const char *hidden : { "btnView", "btnExcel", "btnPrint", "btnFirst", "btnUp", "btnNext", "btnLast" })
        button(QLatin1String(hidden))->hide();
    // Clears the standard hints that addButton set, on every toolbar button, hidden ones included.
    for (QToolButton *b : ttBar->findChildren<QToolButton *>())
        b->setToolTip({});
    // btnClose has no action in the list, so it is connected directly and, unlike the others, its
    // click does not go through guarded and the rights check.
    connect(button(QStringLiteral("btnClose")), &QToolButton::clicked, this, &TfrmBaseManager::btnCloseClick);

    // The tree takes the grid's place.
    grid()->hide();
    tvClass = new QTreeWidget(Panel1);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel1->layout()->addWidget(tvClass);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    addPopupItem(QStringLiteral("N1"), QStringLiteral("新增同级分类"), QStringLiteral("btnAdd"));
    addPopupItem(QStringLiteral("N2"), QStringLiteral("新增下级分类"), QStringLiteral("btnAddSub"));
    addPopupItem(QStringLiteral("N3"), QStringLiteral("修改当前分类"), QStringLiteral("btnMod"));
    addPopupItem(QStringLiteral("N4"), QStringLiteral("删除当前分类"), QStringLiteral("btnDel"));
    PopupMenu1->addSeparator();
    addPopupItem(QStringLiteral("N6"), QStringLiteral("刷新分类信息"), QStringLiteral("btnRefresh"));
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvClass, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu1->popup(tvClass->viewport()->mapToGlobal(pos)); });
}

void TfrmBaseInfoClass::addPopupItem(const QString &name, const QString &caption, const QString &buttonName)
{
    QAction *a = PopupMenu1->addAction(caption);
    a->setObjectName(name);
    // Clicking the button runs the same handler, the question before deleting included.
    connect(a, &QAction::triggered, this, [this, buttonName] {
        QToolButton *b = button(buttonName);
        // A missing, disabled or hidden button does nothing; the rights check runs when the click
        // reaches the button's guarded action.
        if (menuMayRun(b))
            b->click();
    });
}

QAction *TfrmBaseInfoClass::popupItem(const QString &name) const
{
    // Gives null for a name no popup item has.
    return PopupMenu1->findChild<QAction *>(name);
}

void TfrmBaseInfoClass::AddClass()
{
    // Only a true result from ClassTree rebuilds the tree and announces the change; on false the
    // tree stays as it is.
    if (ClassTree::addSibling(dm(), m_table, ClassTreeView::selected(tvClass)))
        classesChanged();
}

void TfrmBaseInfoClass::AddSubClass()
{
    if (ClassTree::addChild(dm(), m_table, ClassTreeView::selected(tvClass)))
        classesChanged();
}

void TfrmBaseInfoClass::EditClass()
{
    if (ClassTree::rename(dm(), m_table, ClassTreeView::selected(tvClass)))
        classesChanged();
}

void TfrmBaseInfoClass::DelClass()
{
    if (ClassTree::remove(dm(), m_table, ClassTreeView::selected(tvClass)))
        classesChanged();
}

void TfrmBaseInfoClass::RefreshClass()
{
    // Rebuilds the whole tree from the table; loadList runs this on the first show.
    ClassTreeView::build(dm(), m_table, tvClass);
}

void TfrmBaseInfoClass::classesChanged()
{
    RefreshClass();
    // The rebuild comes first, so this page already shows the change when the announcement goes
    // out.
    ClassTreeChanges::instance().announce(m_table.classTable);
}

QString classPageMenu(const QString &classTable)
{
    static const std::pair<const char *, const char *> pages[] = {
        { "ZlSpClass", "mmSpClass" },
        { "ZlCustomClass", "mmCustomClass" },
        { "ZlEmployeeClass", "mmEmpClass" },
    };
    // Matching ignores case, so "zlspclass" also gives "mmSpClass"; any other table falls through
    // to the empty string.
    for (const auto &[table, menu] : pages)
        if (classTable.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(menu);
    return {};
}

TfrmZlSpInfoClass::TfrmZlSpInfoClass(Tdm &dm, QWidget *parent)
    : TfrmBaseInfoClass(
        dm, QStringLiteral("frmZlSpInfoClass"), QStringLiteral("商品资料分类管理"), QStringLiteral("ZlSpClass"), parent)
{ }

TfrmZlCustomClass::TfrmZlCustomClass(Tdm &dm, QWidget *parent)
    : TfrmBaseInfoClass(dm, QStringLiteral("frmZlCustomClass"), QStringLiteral("客户,供应商分类管理"),
        QStringLiteral("ZlCustomClass"), parent)
{ }

TfrmZlEmployeeClass::TfrmZlEmployeeClass(Tdm &dm, QWidget *parent)
    : TfrmBaseInfoClass(dm, QStringLiteral("frmZlEmployeeClass"), QStringLiteral("职员分类管理"),
        QStringLiteral("ZlEmployeeClass"), parent)
{ }

void registerClassPages(Tdm &dm)
{
    // The factories capture a pointer to dm, so the Tdm must outlive every page the registry
    // builds later; each call builds a new page under the given parent.
    Tdm *data = &dm;
    PageRegistry::add(classPageMenu(QStringLiteral("ZlSpClass")), [data](QWidget *p) { return new TfrmZlSpInfoClass(*data, p); });
    PageRegistry::add(
        classPageMenu(QStringLiteral("ZlCustomClass")), [data](QWidget *p) { return new TfrmZlCustomClass(*data, p); });
    PageRegistry::add(
        classPageMenu(QStringLiteral("ZlEmployeeClass")), [data](QWidget *p) { return new TfrmZlEmployeeClass(*data, p); });
}
