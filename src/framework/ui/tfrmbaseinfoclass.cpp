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
    addButton(QStringLiteral("btnAdd"), QStringLiteral("  新建同级  "), 0, {});
    addButton(QStringLiteral("btnAddSub"), QStringLiteral("新建下级"), 0, {});
    addButton(QStringLiteral("btnMod"), QStringLiteral("修改"), 1, {});
    addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), 2, {});
    addButton(QStringLiteral("btnView"), QStringLiteral("查看"), 3, {})->hide();
    addButton(QStringLiteral("btnRefresh"), QStringLiteral("刷新"), 4, {});
    addButton(QStringLiteral("btnExcel"), QStringLiteral("导出"), 5, {})->hide();
    addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), 6, {})->hide();
    addButton(QStringLiteral("btnFirst"), QStringLiteral("首笔"), 10, {})->hide();
    addButton(QStringLiteral("btnUp"), QStringLiteral("上笔"), 11, {})->hide();
    addButton(QStringLiteral("btnNext"), QStringLiteral("下笔"), 12, {})->hide();
    addButton(QStringLiteral("btnLast"), QStringLiteral("尾笔"), 13, {})->hide();
    addButton(QStringLiteral("btnClose"), QStringLiteral("退出"), 9, {});
    connect(button(QStringLiteral("btnClose")), &QToolButton::clicked, this, &TfrmBaseManager::btnCloseClick);
    connect(button(QStringLiteral("btnAdd")), &QToolButton::clicked, this, [this] { AddClass(); });
    connect(button(QStringLiteral("btnAddSub")), &QToolButton::clicked, this, [this] { AddSubClass(); });
    connect(button(QStringLiteral("btnMod")), &QToolButton::clicked, this, [this] { EditClass(); });
    connect(button(QStringLiteral("btnDel")), &QToolButton::clicked, this, [this] {
        if (AskYesNo(QStringLiteral("是否真的要删除该类别？")))
            DelClass();
    });
    connect(button(QStringLiteral("btnRefresh")), &QToolButton::clicked, this, [this] { RefreshClass(); });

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
        if (menuMayRun(b))
            b->click();
    });
}

QAction *TfrmBaseInfoClass::popupItem(const QString &name) const
{
    return PopupMenu1->findChild<QAction *>(name);
}

void TfrmBaseInfoClass::AddClass()
{
    if (ClassTree::addSibling(dm(), m_table, ClassTreeView::selected(tvClass)))
        RefreshClass();
}

void TfrmBaseInfoClass::AddSubClass()
{
    if (ClassTree::addChild(dm(), m_table, ClassTreeView::selected(tvClass)))
        RefreshClass();
}

void TfrmBaseInfoClass::EditClass()
{
    if (ClassTree::rename(dm(), m_table, ClassTreeView::selected(tvClass)))
        RefreshClass();
}

void TfrmBaseInfoClass::DelClass()
{
    if (ClassTree::remove(dm(), m_table, ClassTreeView::selected(tvClass)))
        RefreshClass();
}

void TfrmBaseInfoClass::RefreshClass()
{
    ClassTreeView::build(dm(), m_table, tvClass);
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
    Tdm *data = &dm;
    PageRegistry::add(QStringLiteral("mmSpClass"), [data](QWidget *p) { return new TfrmZlSpInfoClass(*data, p); });
    PageRegistry::add(QStringLiteral("mmCustomClass"), [data](QWidget *p) { return new TfrmZlCustomClass(*data, p); });
    PageRegistry::add(QStringLiteral("mmEmpClass"), [data](QWidget *p) { return new TfrmZlEmployeeClass(*data, p); });
}
