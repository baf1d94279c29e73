/*
 * Builds the report pages: a toolbar of view, refresh, export, print, close and set-up buttons
 * whose clicks check the operator's right and whether the grid has rows before calling the page's
 * overridable operations. Refresh reopens the page's declared list query with its stored search
 * condition, and the first load on show takes the same path. The left variant moves the base's
 * main panel into a splitter beside a tab holding two date edits and a "生成报表" button, and builds a
 * date-range condition from those edits for its reports.
 */
#include "tfrmbasequerymanager.h"

#include "ltgrid.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBaseQueryManager::TfrmBaseQueryManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseManager(dm, formName, caption, parent)
{
    // Report buttons are wider than the base's 67×44 default, so the padded captions below fit.
    m_buttonSize = QSize(73, 44);
    // Appends to the bar's existing style sheet rather than replacing it, so the base's rules stay
    // in force.
    ttBar->setStyleSheet(
        ttBar->styleSheet() + QStringLiteral(" QToolButton:hover { background: rgb(218,214,182); border: none; }"));
    btnView = addButton(QStringLiteral("btnView"), QStringLiteral("      查看      "), 3, QString());
    btnRefresh = addButton(QStringLiteral("btnRefresh"), QStringLiteral("       刷新       "), 4, QString());
    btnExcel = addButton(QStringLiteral("btnExcel"), QStringLiteral("导出"), 5, QString());
    btnPrint = addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), 6, QString());
    btnClose = addButton(QStringLiteral("btnClose"), QStringLiteral("退出"), 9, QString());
    btnSet = addButton(QStringLiteral("btnSet"), QStringLiteral("设置"), 14, QString());

    connect(btnView, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnViewClick);
    // Refresh runs through guarded with its control name, so the right is checked as the click
    // runs and a database failure is shown instead of escaping the slot.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnRefresh"), [this] { RefreshRecord(); }); });
    // Export goes through the row check first, so an empty or unopened grid gives a warning before
    // btnExcelClick is reached.
    connect(btnExcel, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnExcelQueryClick);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnPrintClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmBaseManager::btnCloseClick);
    connect(btnSet, &QToolButton::clicked, this, &TfrmBaseManager::btnSetClick);
    // Double-clicking a row is routed through DBGridDblClick, so the state of the view button
    // decides whether the click does anything.
    connect(m_grid, &LtGrid::rowDoubleClicked, this, &TfrmBaseQueryManager::DBGridDblClick);
}

bool TfrmBaseQueryManager::hasRows(const QString &message) const
{
    // A grid that is not open counts as having no rows, just as an open but empty one does.
    if (m_grid->isOpen() && !m_grid->isEmpty())
        return true;
    ShowWarning(message);
    return false;
}

void TfrmBaseQueryManager::btnViewClick()
{
    // The right is checked before the rows, and && stops at the first failure, so the operator
    // sees at most one message.
    if (mayUse(QStringLiteral("btnView")) && hasRows(QStringLiteral("没有数据可查看。")))
        guarded([this] { ViewRecord(); });
}

void TfrmBaseQueryManager::btnExcelQueryClick()
{
    // Only the row check happens here; everything else is left to the base's btnExcelClick.
    if (hasRows(QStringLiteral("没有数据可导出。")))
        btnExcelClick();
}

void TfrmBaseQueryManager::btnPrintClick()
{
    if (mayUse(QStringLiteral("btnPrint")) && hasRows(QStringLiteral("没有数据可打印。")))
        guarded([this] { PrintRecord(); });
}

void TfrmBaseQueryManager::DBGridDblClick()
{
    // btnViewClick checks the right itself; a disabled button only keeps the click quiet.
    if (btnView->isEnabled())
        btnViewClick();
}

void TfrmBaseQueryManager::RefreshRecord()
{
    // A page that declared no query has nothing to rerun, so refresh does nothing rather than
    // opening an empty statement.
    if (!listQuery().isEmpty())
        openList(listQuery().filter);
}

void TfrmBaseQueryManager::loadList()
{
    // The first load on show and a press of 刷新 take the same path through RefreshRecord.
    RefreshRecord();
}

TfrmBaseQueryLeftManager::TfrmBaseQueryLeftManager(
    Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseQueryManager(dm, formName, caption, parent)
{
    pgLeft = new QTabWidget(this);
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    tsLeft = new QWidget(pgLeft);
    tsLeft->setObjectName(QStringLiteral("tsLeft"));
    pgLeft->addTab(tsLeft, QStringLiteral("查询信息"));
    Label1 = new QLabel(QStringLiteral("开始日期 "), tsLeft);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("结束日期 "), tsLeft);
    Label2->setObjectName(QStringLiteral("Label2"));
    const QDate today = QDate::currentDate();
    dDate1 = new QDateEdit(today, tsLeft);
    dDate1->setObjectName(QStringLiteral("dDate1"));
    dDate2 = new QDateEdit(today, tsLeft);
    dDate2->setObjectName(QStringLiteral("dDate2"));
    // Both edits open a calendar and show dates as yyyy-MM-dd; both start at today, so the default
    // period is a single day.
    for (QDateEdit *d : { dDate1, dDate2 }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    btnCount = new QPushButton(QStringLiteral("生成报表"), tsLeft);
    btnCount->setObjectName(QStringLiteral("btnCount"));
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dDate1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(dDate2, 1, 1);
    grid->addWidget(btnCount, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    auto *box = new QVBoxLayout(tsLeft);
    box->addLayout(grid);
    box->addStretch();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Panel1 must leave the root layout before the splitter takes it, otherwise the root layout
    // would still hold a widget that now belongs to the splitter.
    m_root->removeWidget(Panel1);
    Splitter1->addWidget(pgLeft);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(1, 1);
    // Initial widths: 269 for the date tab and 900 for the list; with stretch factor 1 on the list
    // side, extra width from a wider window goes to the list.
    Splitter1->setSizes({ 269, 900 });
    m_root->addWidget(Splitter1, 1);
}

Condition TfrmBaseQueryLeftManager::periodCondition(const QString &column) const
{
    // The dates are read at call time, so each report run uses whatever the operator has entered;
    // the dialect of dm is passed so the condition matches the database in use.
    return Condition().dateRange(dm().dialect(), column, dDate1->date(), dDate2->date());
}
