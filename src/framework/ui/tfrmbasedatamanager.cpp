/*
 * Builds the document list page on top of the generic manager page. The constructor wraps the list
 * panel in Panel22, adds the record, audit, close, navigation and settings buttons with a matching
 * context menu, and sends grid double-clicks to the view action. RefreshRecord reopens the list
 * with the search filter already held in the list query. loadList, which the first show runs, only
 * calls RefreshRecord, so a subclass that overrides RefreshRecord also changes what the first load
 * does.
 */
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
    // Panel1 moves out of the root layout into Panel22, which takes its stretch-1 slot, so the
    // list and anything later added to Panel22 share the space under the toolbar.
    m_root->removeWidget(Panel1);
    Panel1->setParent(Panel22);
    panel->addWidget(Panel1);
    m_root->addWidget(Panel22, 1);

    // The button pointers returned by value are copied into this object's RecordButtons base,
    // which fills btnAdd through btnPrint; refresh here runs the virtual RefreshRecord, and the
    // padded caption replaces the standard one for add.
    static_cast<RecordButtons &>(*this) = addRecordButtons("      开单      ", [this] { RefreshRecord(); });
    addButtons({
        { "btnSh", &btnSh, [this] { ConfirRecord(); } },
        { "btnNoSh", &btnNoSh, [this] { CancelRecord(); } },
        { "btnClose", &btnClose },
    });
    addToolSeparator(QStringLiteral("ToolButton1"), 27);
    addButtons({ { "btnFirst", &btnFirst }, { "btnUp", &btnUp }, { "btnNext", &btnNext }, { "btnLast", &btnLast },
        { "btnSet", &btnSet } });
    // The navigation buttons exist so that menu items N10 to N13 can reach them, but they are
    // hidden; the menu still runs them here because menuMayRun on this page ignores visibility.
    for (QToolButton *b : { btnFirst, btnUp, btnNext, btnLast })
        b->hide();
    // This must come after both addButtons calls, since only buttons that already exist by name
    // get connected.
    connectCommonButtons();

    addRecordMenuItems({ "新增单据", "修改单据", "删除单据", "查看单据", "刷新单据" });
    addMenuItems({
        {},
        { "N7", "导出EXCEL文件", nullptr, "btnExcel" },
        { "N8", "打印报表", nullptr, "btnPrint" },
        {},
        { "N10", "定位到首笔单据", nullptr, "btnFirst" },
        { "N11", "定位到上笔单据", nullptr, "btnUp" },
        { "N12", "定位到下笔单据", nullptr, "btnNext" },
        { "N13", "定位到尾笔单据", nullptr, "btnLast" },
        {},
        { "N15", "审核当前单据", "Ctrl+S", "btnSh" },
        { "N16", "去审当前单据", "Ctrl+O", "btnNoSh" },
        {},
        { "N18", "关闭当前窗口", nullptr, "btnClose" },
    });

    connect(m_grid, &LtGrid::rowDoubleClicked, this, &TfrmBaseDataManager::DBGridMainDblClick);
}

void TfrmBaseDataManager::setColumns(const GridColumns &columns)
{
    // A copy is marked so the caller's list stays unchanged; the match ignores case, so a column
    // declared as "ymoney" is marked too.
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
    // The current filter is passed back unchanged, so the same search reopens with fresh rows.
    openList(listQuery().filter);
}

void TfrmBaseDataManager::loadList()
{
    RefreshRecord();
}

void TfrmBaseDataManager::DBGridMainDblClick()
{
    // The double-click is the view button's action and meets its right too.
    if (buttonUsable(QStringLiteral("btnView"), false))
        guarded(QStringLiteral("btnView"), [this] { ViewRecord(); });
}

