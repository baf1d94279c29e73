/*
 * Provides three point-of-sale report pages on the left-panel query manager: sales per day, sales
 * per month, and ticket lines filtered by settled state. Each constructor defaults the date range
 * to the current month, sets the columns, sort key and summed columns, and wires the count button
 * to RefreshRecord. RefreshRecord builds a ListQuery from PosReports with the two dates, sets it
 * on the page and opens the list, showing any LtError instead of passing it on. PrintRecord reruns
 * the page's current list query and hands the rows, with the dates, to TfrmReport.
 */
#include "tfrmposreports.h"

#include "ltgrid.h"
#include "periods.h"
#include "posreports.h"
#include "reportbinding.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// From is set to day 1 and to is set to the month's last day. For a 30-day month the range is 1 to
// 30.
void thisMonth(QDateEdit *from, QDateEdit *to)
{
    const QDate today = QDate::currentDate();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

// The report's rows as the print service's dataset, with the period.
void printRows(TfrmBaseQueryLeftManager *page, Tdm &dm, TBillType kind, const QDate &from, const QDate &to)
{
    // The SQL comes from ListSql::all over the query last set by RefreshRecord, with that query's
    // bound values. The printed rows therefore match the last refresh, while the dates printed are
    // read from the edits as they stand now.
    QSqlQuery q = dm.exec(ListSql::all(page->listQuery()), page->listQuery().values());
    // The rows go under ReportBinding::DetailName, and the main dataset is passed empty.
    const ReportDataset rows = ReportDataset::fromQuery(ReportBinding::DetailName, q);
    TfrmReport report(dm, page);
    // Both bounds are midnight at the start of their day, so the end value marks the start of the
    // last day.
    report.FBeginDate = from.startOfDay();
    report.FEndDate = to.startOfDay();
    report.ShowReport(kind, ReportDataset(ReportBinding::MainName, {}), rows);
}

} // namespace

// ---- TfrmPosDay ----

TfrmPosDay::TfrmPosDay(Tdm &dm, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, QStringLiteral("frmPosDay"), QStringLiteral("前台销售日报表"), parent)
{
    // Names the rights entry that governs access to this page.
    setRightsKey(QStringLiteral("mmPosDay"));
    setButtonShown(QStringLiteral("btnView"), false);
    Label1->setText(QStringLiteral("开始日期 "));
    Label2->setText(QStringLiteral("结束日期 "));
    thisMonth(dDate1, dDate2);
    setColumns(PosReports::dayColumns());
    setDefaultOrder(QStringLiteral("dDate"));
    // Adds sums for the two named columns under the grid.
    DBGridEhSum(QStringLiteral("销售数量,销售金额"));
    connect(btnCount, &QPushButton::clicked, this, [this] { RefreshRecord(); });
}

void TfrmPosDay::RefreshRecord()
{
    // The query must be set before openList, because openList and printRows both read it from the
    // page.
    const ListQuery q = PosReports::day(dm().dialect(), dDate1->date(), dDate2->date());
    setListQuery(q);
    try {
        // A failure is shown to the user and not rethrown, so the grid keeps whatever openList
        // left behind.
        openList({});
    } catch (const LtError &e) {
        ShowError(QStringLiteral("生成日销售报表错误：") + e.message());
    }
}

void TfrmPosDay::PrintRecord()
{
    printRows(this, dm(), btPosDay, dDate1->date(), dDate2->date());
}

// ---- TfrmPosMonth ----

TfrmPosMonth::TfrmPosMonth(Tdm &dm, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, QStringLiteral("frmPosMonth"), QStringLiteral("前台销售月报表"), parent)
{
    setRightsKey(QStringLiteral("mmPosMonth"));
    setButtonShown(QStringLiteral("btnView"), false);
    Label1->setText(QStringLiteral("开始日期 "));
    Label2->setText(QStringLiteral("结束日期 "));
    thisMonth(dDate1, dDate2);
    // A combo box of named periods is added to the left panel. It is inserted as the first row
    // only when that panel's layout is a vertical box.
    cbbDate = new QComboBox(tsLeft);
    cbbDate->setObjectName(QStringLiteral("cbbDate"));
    cbbDate->addItems(Periods::reportMonthItems());
    cbbDate->setEditable(false);
    if (auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout())) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("业务日期"), tsLeft));
        row->addWidget(cbbDate, 1);
        box->insertLayout(0, row);
    }
    setColumns(PosReports::monthColumns());
    setDefaultOrder(QStringLiteral("YearMonth"));
    DBGridEhSum(QStringLiteral("销售数量,销售金额"));
    connect(btnCount, &QPushButton::clicked, this, [this] { RefreshRecord(); });
    // textActivated fires only on a user's choice. choosePeriod only moves the two dates, so the
    // list changes only on the next count.
    connect(cbbDate, &QComboBox::textActivated, this, &TfrmPosMonth::choosePeriod);
}

void TfrmPosMonth::choosePeriod(const QString &name)
{
    // The period is worked out from today's date and the current end date. Its begin and end then
    // replace both edits.
    const Period p = Periods::reportMonth(name, QDate::currentDate(), dDate2->date());
    dDate1->setDate(p.begin);
    dDate2->setDate(p.end);
}

void TfrmPosMonth::RefreshRecord()
{
    const ListQuery q = PosReports::month(dm().dialect(), dDate1->date(), dDate2->date());
    setListQuery(q);
    try {
        openList({});
    } catch (const LtError &e) {
        ShowError(QStringLiteral("生成月销售报表错误,请重试：") + e.message());
    }
}

void TfrmPosMonth::PrintRecord()
{
    printRows(this, dm(), btPosMonth, dDate1->date(), dDate2->date());
}

// ---- TfrmPosSXCHDetail ----

TfrmPosSXCHDetail::TfrmPosSXCHDetail(Tdm &dm, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, QStringLiteral("frmPosSXCHDetail"), QStringLiteral("前台销售明细报表"), parent)
{
    setRightsKey(QStringLiteral("mmPosDetail"));
    setButtonShown(QStringLiteral("btnView"), false);
    Label1->setText(QStringLiteral("开始日期 "));
    Label2->setText(QStringLiteral("结束日期 "));
    thisMonth(dDate1, dDate2);
    // The three radio buttons share one group box, which makes them exclusive. Settled is checked
    // by default.
    auto *group = new QGroupBox(QStringLiteral("选项"), tsLeft);
    rbSettled = new QRadioButton(QStringLiteral("统计已结帐单据"), group);
    rbSettled->setObjectName(QStringLiteral("rbSettled"));
    rbUnsettled = new QRadioButton(QStringLiteral("统计未结帐单据"), group);
    rbUnsettled->setObjectName(QStringLiteral("rbUnsettled"));
    rbAll = new QRadioButton(QStringLiteral("统计全部单据"), group);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbSettled->setChecked(true);
    auto *radios = new QVBoxLayout(group);
    for (QRadioButton *r : {rbSettled, rbUnsettled, rbAll}) {
        radios->addWidget(r);
        // Clicking any option reruns the query at once with the new state.
        connect(r, &QRadioButton::clicked, this, [this] { RefreshRecord(); });
    }
    if (auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout()))
        box->insertWidget(box->count() - 1, group);
    setColumns(PosReports::detailColumns());
    setDefaultOrder(QStringLiteral("BillCode"));
    DBGridEhSum(QStringLiteral("数量,金额"));
    connect(btnCount, &QPushButton::clicked, this, [this] { RefreshRecord(); });
}

BillState TfrmPosSXCHDetail::state() const
{
    // Settled maps to Audited and unsettled to NotAudited. Otherwise, which here means rbAll is
    // checked, the result is All.
    return rbSettled->isChecked() ? BillState::Audited : rbUnsettled->isChecked() ? BillState::NotAudited : BillState::All;
}

void TfrmPosSXCHDetail::RefreshRecord()
{
    const ListQuery q = PosReports::detail(dm().dialect(), dDate1->date(), dDate2->date(), state());
    setListQuery(q);
    try {
        openList({});
    } catch (const LtError &e) {
        ShowError(QStringLiteral("生成销售出货明细报表出错：") + e.message());
    }
}

void TfrmPosSXCHDetail::PrintRecord()
{
    // Printing is skipped when the current row has a blank BillCode, for example when the grid is
    // empty.
    if (grid()->currentValue(QStringLiteral("BillCode")).toString().trimmed().isEmpty())
        return;
    printRows(this, dm(), btPosDetail, dDate1->date(), dDate2->date());
}
