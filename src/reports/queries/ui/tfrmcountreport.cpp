/*
 * Drives the eight document statistics pages from one class, each shaped by a CountReports::Kind
 * held by reference, so the kind must outlive the page. The constructor lays out a grouping list,
 * a three-way audit-state choice and the period, which defaults to the current month.
 * RefreshRecord rebuilds the columns and query for the chosen grouping and records its inputs in
 * m_shown only when the run succeeds. PrintRecord then prints from m_shown, not from the controls,
 * so a print matches the rows on screen.
 */
#include "tfrmcountreport.h"

#include "ltgrid.h"
#include "listmodel.h"
#include "reportbinding.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmCountReport::TfrmCountReport(Tdm &dm, const CountReports::Kind &kind, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, kind.pageName.mid(1), kind.caption, parent) // "frmCKJHCount", as every page names its form
    , m_kind(kind)
{
    setRightsKey(kind.menuItem);
    setButtonShown(QStringLiteral("btnView"), false);
    const QDate today = QDate::currentDate();
    // The period opens as the whole current month: day 1 to daysInMonth(), so day 30 in a 30-day
    // month.
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    cbbType = new QComboBox(tsLeft);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    cbbType->setEditable(false);
    // The list's indexes match kind.groupings, which RefreshRecord and PrintRecord rely on when
    // they index it.
    for (const CountReports::Grouping &g : kind.groupings)
        cbbType->addItem(g.caption);
    cbbType->setCurrentIndex(0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("报表类型"), tsLeft));
    typeRow->addWidget(cbbType, 1);

    auto *group = new QGroupBox(tsLeft);
    group->setObjectName(QStringLiteral("gbState"));
    rbAudited = new QRadioButton(QStringLiteral("统计已审核单据"), group);
    rbAudited->setObjectName(QStringLiteral("rbAudited"));
    rbNotAudited = new QRadioButton(QStringLiteral("统计未审核单据"), group);
    rbNotAudited->setObjectName(QStringLiteral("rbNotAudited"));
    rbAll = new QRadioButton(QStringLiteral("统计全部单据"), group);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAudited->setChecked(true);
    auto *radios = new QVBoxLayout(group);
    for (QRadioButton *rb : {rbAudited, rbNotAudited, rbAll}) {
        radios->addWidget(rb);
        // A new state choice runs the report; a new grouping waits for 生成报表.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button losing the check as well as the one gaining it; only
            // the gaining one refreshes, so each change runs the report once.
            if (on && isCreated())
                RefreshRecord();
        });
    }
    // The grouping row and the state box are placed only when the left panel's layout is a
    // QVBoxLayout: the row at the top, the box before the last item.
    if (auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout())) {
        box->insertLayout(0, typeRow);
        box->insertWidget(box->count() - 1, group);
    }

    // Starts with grouping 0's columns, matching the list's first entry.
    setColumns(CountReports::columns(kind, 0));
    // No guard here: RefreshRecord catches LtError itself.
    connect(btnCount, &QPushButton::clicked, this, [this] { RefreshRecord(); });
}

BillState TfrmCountReport::state() const
{
    // With none of the three checked, the answer is All.
    return rbAudited->isChecked() ? BillState::Audited : rbNotAudited->isChecked() ? BillState::NotAudited : BillState::All;
}

void TfrmCountReport::loadList()
{
    try {
        // Any LtError that escapes the refresh is shown as an initialisation failure.
        RefreshRecord();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("初始化失败。") + e.message());
    }
}

void TfrmCountReport::RefreshRecord()
{
    // The inputs are read once, so the query, the columns and m_shown all come from the same
    // values.
    const Run run{cbbType->currentIndex(), state(), dDate1->date(), dDate2->date()};
    // Cleared first: if anything below throws LtError, grouping stays -1 and PrintRecord refuses
    // to print.
    m_shown = {};
    try {
        const ListQuery q = CountReports::query(dm().dialect(), m_kind, run.grouping, run.from, run.to, run.state);
        // New columns close the grid: a failed run leaves it closed until the next one.
        setColumns(CountReports::columns(m_kind, run.grouping));
        setListQuery(q);
        openList({});
    } catch (const LtError &e) {
        ShowWarning(m_kind.errorText + e.message());
        return;
    }
    m_shown = run;
    grid()->AutoFitGridColumns();
}

void TfrmCountReport::PrintRecord()
{
    // Nothing is printed after a failed run, with a closed grid or with no rows.
    if (m_shown.grouping < 0 || !grid()->isOpen() || grid()->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    // The rows as the grid shows them, in its order.
    QSqlQuery q = dm().exec(ListSql::all(listQuery(), grid()->listModel()->order()), listQuery().values());
    // Rows go out as the detail dataset; the heading is a single row with the report name, the
    // grouping caption and the state text.
    const ReportDataset rows = ReportDataset::fromQuery(ReportBinding::DetailName, q);
    const QString grouping = m_kind.groupings.at(m_shown.grouping).caption;
    ReportDataset heading(ReportBinding::MainName,
                          {QStringLiteral("报表名称"), QStringLiteral("报表类型"), QStringLiteral("单据范围")});
    heading.appendRow({m_kind.caption, grouping, CountReports::stateText(m_shown.state)});
    TfrmReport report(dm(), this);
    // The dates are those of the last successful run, turned into midnight date-times.
    report.FBeginDate = m_shown.from.startOfDay();
    report.FEndDate = m_shown.to.startOfDay();
    // The template variant is derived from the caption of the grouping that was shown.
    report.FReportVariant = CountReports::templateVariant(grouping);
    report.ShowReport(m_kind.billType, heading, rows);
}
