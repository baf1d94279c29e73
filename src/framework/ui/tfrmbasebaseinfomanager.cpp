#include "tfrmbasebaseinfomanager.h"

#include "lterror.h"
#include "ltgrid.h"
#include "userdialogs.h"

#include <QToolButton>

TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager(
    Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseManager(dm, formName, caption, parent)
{
    btnAdd = addButton(
        QStringLiteral("btnAdd"), QStringLiteral("      新增      "), 0, QStringLiteral("打开新增记录窗体"));
    btnMod = addButton(QStringLiteral("btnMod"));
    btnDel = addButton(QStringLiteral("btnDel"));
    btnView = addButton(QStringLiteral("btnView"));
    btnRefresh = addButton(QStringLiteral("btnRefresh"));
    btnExcel = addButton(QStringLiteral("btnExcel"));
    btnPrint = addButton(QStringLiteral("btnPrint"));
    btnFirst = addButton(QStringLiteral("btnFirst"));
    btnUp = addButton(QStringLiteral("btnUp"));
    btnNext = addButton(QStringLiteral("btnNext"));
    btnLast = addButton(QStringLiteral("btnLast"));
    btnClose = addButton(QStringLiteral("btnClose"));
    btnSet = addButton(QStringLiteral("btnSet"));
    for (QToolButton *b : { btnView, btnPrint, btnFirst, btnUp, btnNext, btnLast })
        b->hide();
    btnPrint->setEnabled(false);

    connect(btnAdd, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnAdd"), [this] { AddRecord(); }); });
    connect(btnMod, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnMod"), [this] { EditRecord(); }); });
    connect(btnDel, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnDel"), [this] { DelRecord(); }); });
    connect(btnView, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnView"), [this] { ViewRecord(); }); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnRefresh"), [this] { RefreshRecord({}); }); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnPrint"), [this] { PrintRecord(); }); });
    connectCommonButtons();

    addMenuItem(QStringLiteral("N1"), QStringLiteral("新增记录"), QKeySequence(QStringLiteral("Ctrl+A")),
        QStringLiteral("btnAdd"));
    addMenuItem(QStringLiteral("N2"), QStringLiteral("修改记录"), QKeySequence(QStringLiteral("Ctrl+M")),
        QStringLiteral("btnMod"));
    addMenuItem(QStringLiteral("N3"), QStringLiteral("删除记当"), QKeySequence(QStringLiteral("Ctrl+D")),
        QStringLiteral("btnDel"));
    addMenuItem(QStringLiteral("N4"), QStringLiteral("查看记录"), {}, QStringLiteral("btnView"));
    addMenuItem(QStringLiteral("N5"), QStringLiteral("刷新记录"), {}, QStringLiteral("btnRefresh"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N6"), QStringLiteral("导出EXCEL文件"), QKeySequence(QStringLiteral("Ctrl+E")),
        QStringLiteral("btnExcel"));
    addMenuItem(QStringLiteral("N7"), QStringLiteral("打印报表"), {}, QStringLiteral("btnPrint"));
    menuItem(QStringLiteral("N7"))->setVisible(false);
    addMenuSeparator();
    addMenuItem(QStringLiteral("N8"), QStringLiteral("定位到首笔记录"), {}, QStringLiteral("btnFirst"));
    addMenuItem(QStringLiteral("N9"), QStringLiteral("定位到上笔记录"), {}, QStringLiteral("btnUp"));
    addMenuItem(QStringLiteral("N10"), QStringLiteral("定位到下笔记录"), {}, QStringLiteral("btnNext"));
    addMenuItem(QStringLiteral("N11"), QStringLiteral("定位到尾笔记录"), {}, QStringLiteral("btnLast"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N12"), QStringLiteral("关闭当前窗口"), {}, QStringLiteral("btnClose"));

    connect(m_grid, &LtGrid::rowDoubleClicked, this, &TfrmBaseBaseInfoManager::DBGridDblClick);
}

void TfrmBaseBaseInfoManager::RefreshRecord(const Condition &where)
{
    openList(where);
}

void TfrmBaseBaseInfoManager::runEditor(const QString &keyField, const std::function<QString()> &open)
{
    QString stored;
    try {
        stored = open();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message());
        return;
    }
    const QString target = stored.isEmpty() ? m_grid->currentValue(keyField).toString() : stored;
    RefreshRecord(listQuery().filter);
    m_grid->locate(keyField, target);
}

void TfrmBaseBaseInfoManager::loadList()
{
    RefreshRecord({});
}

void TfrmBaseBaseInfoManager::DBGridDblClick()
{
    if (buttonUsable(QStringLiteral("btnMod"), true))
        guarded([this] { EditRecord(); });
}
