/*
 * Runs the shared flow of the sales analysis pages. The constructor opens on the current month,
 * puts the grid and a chart side by side in a splitter, and wires the count button to
 * RefreshRecord. loadList fills the subclass's drop-down lists once, then runs the first report.
 * RefreshRecord asks the subclass for its query, opens the grid, then builds the chart from the
 * query the grid now holds. PrintRecord prints the rows of that stored query, so it follows the
 * last run rather than inputs changed since.
 */
#include "tfrmsalesreport.h"

#include "ltgrid.h"
#include "reportbinding.h"
#include "reportchartview.h"
#include "salesreports.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TfrmSalesReport::TfrmSalesReport(Tdm &dm, const Setup &setup, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, setup.formName, setup.caption, parent)
    , m_setup(setup)
{
    setRightsKey(setup.rightsKey);
    setButtonShown(QStringLiteral("btnView"), false);
    const QDate today = QDate::currentDate();
    // The period is the whole current month: day 1 up to daysInMonth, e.g. day 30 in a 30-day
    // month.
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    setColumns(setup.columns);
    if (!setup.order.isEmpty())
        setDefaultOrder(setup.order.field, setup.order.descending);
    DBGridEhSum(SalesReports::footerCaptions(setup.columns));

    // The chart stands beside the table; the operator can drag it narrower.
    splChart = new QSplitter(Qt::Horizontal, Panel1);
    splChart->setObjectName(QStringLiteral("splChart"));
    Panel1->layout()->removeWidget(m_grid);
    splChart->addWidget(m_grid);
    chartView = new ReportChartView(splChart);
    chartView->setObjectName(QStringLiteral("chartView"));
    splChart->addWidget(chartView);
    splChart->setStretchFactor(0, 3);
    splChart->setStretchFactor(1, 2);
    // A wide table would otherwise squeeze the chart to a sliver with no axes.
    chartView->setMinimumWidth(320);
    // The sizes set the 3:2 split when the page is first shown; the stretch factors keep that
    // ratio when the window is resized.
    splChart->setSizes({3000, 2000});
    Panel1->layout()->addWidget(splChart);

    connect(btnCount, &QPushButton::clicked, this, [this] { guarded([this] { RefreshRecord(); }); });
}

QVBoxLayout *TfrmSalesReport::leftBox() const
{
    return qobject_cast<QVBoxLayout *>(tsLeft->layout());
}

QComboBox *TfrmSalesReport::addChoice(const QString &name, const QString &label, const QStringList &items)
{
    auto *combo = new QComboBox(tsLeft);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setEditable(false);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, tsLeft));
    row->addWidget(combo, 1);
    // Inserting at count() - 1 keeps the box's last item at the bottom and puts each new line
    // below the earlier ones.
    leftBox()->insertLayout(leftBox()->count() - 1, row);
    return combo;
}

void TfrmSalesReport::loadList()
{
    try {
        // If the lists fail to fill, the first report is skipped, so the grid never opens on
        // half-filled filters.
        fillLists();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("初始化失败。") + e.message());
        return;
    }
    RefreshRecord();
}

ChartData TfrmSalesReport::reportChart(const ListQuery &)
{
    return {};
}

void TfrmSalesReport::RefreshRecord()
{
    try {
        const ListQuery q = reportQuery();
        setListQuery(q);
        openList({});
        // The chart is built from the query just stored, so the chart and the grid show the same
        // rows.
        chartView->setData(reportChart(listQuery()));
    } catch (const LtError &e) {
        // The grid stays closed until the next run succeeds.
        m_grid->close();
        chartView->setData({});
        ShowError(m_setup.errorText + e.message());
    }
}

void TfrmSalesReport::PrintRecord()
{
    const ReportDataset rows = SalesReports::printRows(dm().db(), listQuery(), m_setup.columns,
                                                       ReportBinding::DetailName, m_setup.order);
    TfrmReport report(dm(), this);
    report.FBeginDate = dDate1->date().startOfDay();
    report.FEndDate = dDate2->date().startOfDay();
    report.ShowReport(m_setup.kind, ReportDataset(ReportBinding::MainName, {}), rows);
}
