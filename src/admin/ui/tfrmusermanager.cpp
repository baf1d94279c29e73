/*
 * Extends TfrmBaseManager into the operator manager. The base grid lists ZlUserInfo through
 * UserManager::listSql, and a QTreeWidget beside it shows one operator's rights from
 * Operators::rightsOf. m_treeCode names the operator the tree was built for, and loadTree skips
 * work while that code is unchanged. reloadKeeping therefore clears it to force a rebuild after an
 * add, edit or delete. Each action checks mayUse for its button and an Operators refusal for the
 * current user before it acts, and the tree's context menu only clicks the matching toolbar
 * buttons.
 */
#include "tfrmusermanager.h"

#include "appsettings.h"
#include "lterror.h"
#include "ltgrid.h"
#include "operators.h"
#include "tdm.h"
#include "tfrmedituser.h"
#include "tfrmprocess.h"
#include "userdialogs.h"
#include "usermanager.h"

#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Item data role that holds a right's mainKey, read back when the rights are saved.
constexpr int KeyRole = Qt::UserRole;

} // namespace

TfrmUserManager::TfrmUserManager(Tdm &dm, QWidget *parent)
    : TfrmBaseManager(dm, QStringLiteral("frmUserManager"), QStringLiteral("操作员权限管理"), parent)
{
    setRightsKey(QStringLiteral("mmOperMan"));
    btnAdd = addButton(QStringLiteral("btnAdd"), QStringLiteral("新建"), 0, QStringLiteral("新建一个操作员"));
    btnMod = addButton(QStringLiteral("btnMod"), QStringLiteral("修改"), 1, QStringLiteral("修改当前操作员"));
    btnDel = addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), 2, QStringLiteral("删除当前操作员"));
    btnSave
        = addButton(QStringLiteral("btnSave"), QStringLiteral("保存权限"), 5, QStringLiteral("保存当前操作员的权限"));
    btnAll = addButton(QStringLiteral("btnAll"), QStringLiteral("全选"), 7, QStringLiteral("选中全部权限"));
    btnClear = addButton(QStringLiteral("btnClear"), QStringLiteral("全清"), 8, QStringLiteral("清除全部权限"));
    btnClose = addButton(QStringLiteral("btnClose"), QStringLiteral("退出"), 9, QStringLiteral("退出当前窗体"));
    connectCommonButtons();
    connect(btnAdd, &QToolButton::clicked, this, &TfrmUserManager::btnAddClick);
    connect(btnMod, &QToolButton::clicked, this, &TfrmUserManager::btnModClick);
    connect(btnDel, &QToolButton::clicked, this, &TfrmUserManager::btnDelClick);
    connect(btnSave, &QToolButton::clicked, this, &TfrmUserManager::btnSaveClick);
    connect(btnAll, &QToolButton::clicked, this, &TfrmUserManager::btnAllClick);
    connect(btnClear, &QToolButton::clicked, this, &TfrmUserManager::btnClearClick);

    TVQX = new QTreeWidget(Panel1);
    TVQX->setObjectName(QStringLiteral("TVQX"));
    TVQX->setHeaderHidden(true);
    auto *split = new QSplitter(Qt::Horizontal, Panel1);
    split->setObjectName(QStringLiteral("Splitter1"));
    // The base grid leaves Panel1's layout and is re-parented into the splitter, so the tree sits
    // to its left.
    Panel1->layout()->removeWidget(m_grid);
    split->addWidget(TVQX);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 1);
    // Starting widths are 260 and 640 pixels; only the grid grows with the window.
    split->setSizes({ 260, 640 });
    Panel1->layout()->addWidget(split);

    auto *treeMenu = new QMenu(this);
    treeMenu->setObjectName(QStringLiteral("PopupMenu2"));
    const std::pair<const char *, QToolButton *> treeItems[]
        = { { "全选", btnAll }, { "全清", btnClear }, { "保存权限", btnSave } };
    for (const auto &[caption, b] : treeItems) {
        QAction *a = treeMenu->addAction(QString::fromUtf8(caption));
        // A menu item passes the same right and enabled checks as its button and then clicks it,
        // so the button's slot does the work.
        connect(a, &QAction::triggered, this, [this, b] {
            if (mayUse(b->objectName()) && b->isEnabled())
                b->click();
        });
    }
    TVQX->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TVQX, &QWidget::customContextMenuRequested, this,
        [this, treeMenu](const QPoint &pos) { treeMenu->popup(TVQX->viewport()->mapToGlobal(pos)); });

    setListQuery(UserManager::listSql());
    setColumns({ { QStringLiteral("UserCode"), QStringLiteral("操作员编码"), ColumnKind::Text, 100 },
        { QStringLiteral("UserName"), QStringLiteral("操作员名称"), ColumnKind::Text, 140 },
        { QStringLiteral("UseStateText"), QStringLiteral("使用状态"), ColumnKind::Text, 80 },
        { QStringLiteral("UserNote"), QStringLiteral("操作员描述"), ColumnKind::Text, 240 } });
    setDefaultOrder(QStringLiteral("UserCode"));
    m_grid->setFooterVisible(false);
    addMenuItem(QStringLiteral("N1"), QStringLiteral("新建用户"), {}, QStringLiteral("btnAdd"));
    addMenuItem(QStringLiteral("N2"), QStringLiteral("修改用户"), {}, QStringLiteral("btnMod"));
    addMenuItem(QStringLiteral("N3"), QStringLiteral("删除用户"), {}, QStringLiteral("btnDel"));
    // A double-click acts as 修改 only while that button is enabled.
    connect(m_grid, &LtGrid::rowDoubleClicked, this, [this] {
        if (btnMod->isEnabled())
            btnModClick();
    });
    // Each row change loads that operator's tree, run through guarded.
    connect(m_grid, &LtGrid::currentRowChanged, this, [this] { guarded([this] { loadTree(selectedCode()); }); });
}

QString TfrmUserManager::selectedCode() const
{
    // Trimmed, so it compares equal with m_treeCode, which is set from this same value.
    return m_grid->currentValue(QStringLiteral("UserCode")).toString().trimmed();
}

void TfrmUserManager::loadList()
{
    try {
        // If the list fails to open, the tree is left as it was.
        openList({});
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    loadTree(selectedCode());
}

bool TfrmUserManager::selectOperator(const QString &code)
{
    if (!m_grid->locate(QStringLiteral("UserCode"), code))
        return false;
    // The tree loads only for a row that was found; when nothing is found the caller decides what
    // to show.
    guarded([this] { loadTree(selectedCode()); });
    return true;
}

void TfrmUserManager::loadTree(const QString &code)
{
    // An empty code, or the operator already shown, leaves the tree untouched, including any
    // unsaved check changes.
    if (code.isEmpty() || code == m_treeCode)
        return;
    BusyScope busy(this);
    // Rights are fetched before the tree is cleared, so an exception from rightsOf leaves the old
    // tree and m_treeCode in place.
    const QList<Operators::Right> rights = Operators::rightsOf(dm(), code);
    TVQX->clear();
    m_treeCode = code;
    QHash<int, QTreeWidgetItem *> nodes;
    for (const Operators::Right &r : rights) {
        // A node goes under its parent only if the parent's mainKey came earlier in the list. An
        // upKey of 0, or a parent not seen yet, makes it a top-level node. Rows (10, up 0) then
        // (11, up 10) put 11 under 10; in the reverse order both are top-level.
        QTreeWidgetItem *parent = r.upKey != 0 ? nodes.value(r.upKey) : nullptr;
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TVQX);
        node->setText(0, r.chName);
        node->setData(0, KeyRole, r.mainKey);
        // Checks do not cascade: a page right and its buttons are granted one by one.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        node->setCheckState(0, r.granted ? Qt::Checked : Qt::Unchecked);
        nodes.insert(r.mainKey, node);
    }
    // Expands only the top-level nodes, which shows their direct children.
    TVQX->expandToDepth(0);
}

void TfrmUserManager::reloadKeeping(const QString &code)
{
    // Clearing m_treeCode makes the next loadTree rebuild even for the same operator, so changes
    // made in the dialog show up.
    m_treeCode.clear();
    guarded([this] { openList({}); });
    // When the code is not listed, as with an empty code after a delete, the tree follows whatever
    // row the grid is now on.
    if (!selectOperator(code))
        guarded([this] { loadTree(selectedCode()); });
}

void TfrmUserManager::btnAddClick()
{
    if (!mayUse(QStringLiteral("btnAdd")))
        return;
    // The refusal depends on the logged-in user's code and is checked before any dialog opens.
    const QString refusal = Operators::addRefusal(CurrentUser().code);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    // An empty code opens the dialog for a new operator; the new code is read back from its edit
    // afterwards.
    TfrmEditUser dialog(dm(), QString(), this);
    dialog.exec();
    if (dialog.saved())
        reloadKeeping(dialog.edtCode->text().trimmed());
}

void TfrmUserManager::btnModClick()
{
    if (!mayUse(QStringLiteral("btnMod")))
        return;
    const QString code = selectedCode();
    const QString refusal = Operators::modifyRefusal(CurrentUser().code, code);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    TfrmEditUser dialog(dm(), code, this);
    // A dialog that is not ready is never shown.
    if (!dialog.isReady())
        return;
    dialog.exec();
    if (dialog.saved())
        reloadKeeping(code);
}

void TfrmUserManager::btnDelClick()
{
    if (!mayUse(QStringLiteral("btnDel")))
        return;
    const QString code = selectedCode();
    const QString refusal = Operators::deleteRefusal(CurrentUser().code, code);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    const QString name = m_grid->currentValue(QStringLiteral("UserName")).toString().trimmed();
    if (!AskYesNo(QStringLiteral("确定要从系统中删除操作员：") + name + QStringLiteral(" 吗？")))
        return;
    try {
        Operators::remove(dm(), code);
    } catch (const LtError &) {
        // The LtError text is dropped; the user sees only a generic retry message.
        ShowError(QStringLiteral("删除失败，请重试。"));
        return;
    }
    ShowInfo(QStringLiteral("已成功删除该操作员。"));
    // An empty code never locates a row, so the tree follows the row the grid lands on.
    reloadKeeping(QString());
}

void TfrmUserManager::checkAll(bool on)
{
    // The refusal is judged for m_treeCode, the operator the tree shows, which may differ from the
    // current grid row.
    const QString refusal = Operators::checkAllRefusal(CurrentUser().code, m_treeCode, on);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    // The iterator visits every node at every depth, because checks do not cascade on their own.
    for (QTreeWidgetItemIterator it(TVQX); *it; ++it)
        (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TfrmUserManager::btnAllClick()
{
    checkAll(true);
}

void TfrmUserManager::btnClearClick()
{
    checkAll(false);
}

void TfrmUserManager::btnSaveClick()
{
    // There is nothing to save while no tree has been loaded.
    if (!mayUse(QStringLiteral("btnSave")) || m_treeCode.isEmpty())
        return;
    const QString refusal = Operators::saveRightsRefusal(CurrentUser().code, m_treeCode);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    // The grid's name is used only while the grid row is still the tree's operator; otherwise the
    // message shows the code.
    const QString name = selectedCode() == m_treeCode
        ? m_grid->currentValue(QStringLiteral("UserName")).toString().trimmed()
        : m_treeCode;
    if (!AskYesNo(QStringLiteral("确定要更改用户：") + name + QStringLiteral(" 的权限吗？")))
        return;
    QList<std::pair<int, bool>> granted;
    // Every node is sent, granted or not, as a (mainKey, checked) pair.
    for (QTreeWidgetItemIterator it(TVQX); *it; ++it)
        granted.append({ (*it)->data(0, KeyRole).toInt(), (*it)->checkState(0) == Qt::Checked });
    try {
        Operators::saveRights(dm(), m_treeCode, granted);
    } catch (const LtError &) {
        ShowError(QStringLiteral("保存操作员权限失败，请重试。"));
        return;
    }
    ShowInfo(QStringLiteral("已成功为操作员：") + name + QStringLiteral(" 分配权限，该操作员下次登陆时生效。"));
}
