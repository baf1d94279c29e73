#include "tfrmbasedatamanager.h"

#include "ltgrid.h"
#include "tdm.h"

#include <QToolButton>
#include <QVBoxLayout>

TfrmBaseDataManager::TfrmBaseDataManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseManager(dm, formName, caption, parent)
{
    m_grid->setObjectName(QStringLiteral("DBGridMain"));
    m_grid->setOddRowColor(QColor(245, 245, 245));
    Panel22 = new QWidget(this);
    Panel22->setObjectName(QStringLiteral("Panel22"));
    auto *panel = new QVBoxLayout(Panel22);
    panel->setContentsMargins(0, 0, 0, 0);
    m_root->removeWidget(Panel1);
    Panel1->setParent(Panel22);
    panel->addWidget(Panel1);
    m_root->addWidget(Panel22, 1);

    btnAdd = addButton(
        QStringLiteral("btnAdd"), QStringLiteral("      开单      "), 0, QStringLiteral("打开新增记录窗体"));
    btnMod = addButton(QStringLiteral("btnMod"));
    btnDel = addButton(QStringLiteral("btnDel"));
    btnView = addButton(QStringLiteral("btnView"));
    btnRefresh = addButton(QStringLiteral("btnRefresh"));
    btnExcel = addButton(QStringLiteral("btnExcel"));
    btnPrint = addButton(QStringLiteral("btnPrint"));
    btnSh = addButton(QStringLiteral("btnSh"), QStringLiteral("审核"), 7, QStringLiteral("过帐(审核)当前记录"));
    btnNoSh = addButton(QStringLiteral("btnNoSh"), QStringLiteral("去审"), 8, QStringLiteral("出帐(去审)当前记录"));
    btnClose = addButton(QStringLiteral("btnClose"));
    addToolSeparator(QStringLiteral("ToolButton1"), 27);
    btnFirst = addButton(QStringLiteral("btnFirst"));
    btnUp = addButton(QStringLiteral("btnUp"));
    btnNext = addButton(QStringLiteral("btnNext"));
    btnLast = addButton(QStringLiteral("btnLast"));
    btnSet = addButton(QStringLiteral("btnSet"));
    for (QToolButton *b : { btnFirst, btnUp, btnNext, btnLast })
        b->hide();

    connect(btnAdd, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnAdd"), [this] { AddRecord(); }); });
    connect(btnMod, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnMod"), [this] { EditRecord(); }); });
    connect(btnDel, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnDel"), [this] { DelRecord(); }); });
    connect(btnView, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnView"), [this] { ViewRecord(); }); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnRefresh"), [this] { RefreshRecord(); }); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnPrint"), [this] { PrintRecord(); }); });
    connect(btnSh, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnSh"), [this] { ConfirRecord(); }); });
    connect(btnNoSh, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnNoSh"), [this] { CancelRecord(); }); });
    connectCommonButtons();

    addMenuItem(QStringLiteral("N1"), QStringLiteral("新增单据"), QKeySequence(QStringLiteral("Ctrl+A")),
        QStringLiteral("btnAdd"));
    addMenuItem(QStringLiteral("N2"), QStringLiteral("修改单据"), QKeySequence(QStringLiteral("Ctrl+M")),
        QStringLiteral("btnMod"));
    addMenuItem(QStringLiteral("N3"), QStringLiteral("删除单据"), QKeySequence(QStringLiteral("Ctrl+D")),
        QStringLiteral("btnDel"));
    addMenuItem(QStringLiteral("N4"), QStringLiteral("查看单据"), {}, QStringLiteral("btnView"));
    addMenuItem(QStringLiteral("N5"), QStringLiteral("刷新单据"), {}, QStringLiteral("btnRefresh"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N7"), QStringLiteral("导出EXCEL文件"), {}, QStringLiteral("btnExcel"));
    addMenuItem(QStringLiteral("N8"), QStringLiteral("打印报表"), {}, QStringLiteral("btnPrint"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N10"), QStringLiteral("定位到首笔单据"), {}, QStringLiteral("btnFirst"));
    addMenuItem(QStringLiteral("N11"), QStringLiteral("定位到上笔单据"), {}, QStringLiteral("btnUp"));
    addMenuItem(QStringLiteral("N12"), QStringLiteral("定位到下笔单据"), {}, QStringLiteral("btnNext"));
    addMenuItem(QStringLiteral("N13"), QStringLiteral("定位到尾笔单据"), {}, QStringLiteral("btnLast"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N15"), QStringLiteral("审核当前单据"), QKeySequence(QStringLiteral("Ctrl+S")),
        QStringLiteral("btnSh"));
    addMenuItem(QStringLiteral("N16"), QStringLiteral("去审当前单据"), QKeySequence(QStringLiteral("Ctrl+O")),
        QStringLiteral("btnNoSh"));
    addMenuSeparator();
    addMenuItem(QStringLiteral("N18"), QStringLiteral("关闭当前窗口"), {}, QStringLiteral("btnClose"));

    connect(m_grid, &LtGrid::rowDoubleClicked, this, &TfrmBaseDataManager::DBGridMainDblClick);
}

void TfrmBaseDataManager::setColumns(const GridColumns &columns)
{
    GridColumns c = columns;
    for (GridColumn &col : c) {
        if (col.field.compare(QStringLiteral("YMoney"), Qt::CaseInsensitive) == 0
            || col.field.compare(QStringLiteral("NoPay"), Qt::CaseInsensitive) == 0)
            col.calculated = true;
    }
    TfrmBaseManager::setColumns(c);
}

bool TfrmBaseDataManager::menuMayRun(const QToolButton *button) const
{
    // Document pages test only whether the button is enabled, not whether it is shown.
    return button && button->isEnabled();
}

void TfrmBaseDataManager::RefreshRecord()
{
    openList(listQuery().filter);
}

void TfrmBaseDataManager::loadList()
{
    RefreshRecord();
}

void TfrmBaseDataManager::DBGridMainDblClick()
{
    if (buttonUsable(QStringLiteral("btnView"), false))
        guarded([this] { ViewRecord(); });
}

namespace {

bool allocated(const Tdm &dm, const char *table, const QString &billCode)
{
    const QString sql
        = QStringLiteral("SELECT BusBillCode FROM %1 WHERE BusBillCode = ?").arg(QString::fromLatin1(table))
        + dm.dialect().top(1);
    return dm.scalar(sql, { billCode.trimmed() }).isValid();
}

} // namespace

bool TfrmBaseDataManager::CheckSXSKBill(const QString &sBillCode) const
{
    return allocated(dm(), "SXSK_2", sBillCode);
}

bool TfrmBaseDataManager::CheckJHFKBill(const QString &sBillCode) const
{
    return allocated(dm(), "JHFK_2", sBillCode);
}
