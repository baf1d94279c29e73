#pragma once

#include "billtype.h"
#include "chartdata.h"
#include "listquery.h"
#include "tfrmbasequerymanager.h"

class QComboBox;
class QSplitter;
class QVBoxLayout;
class ReportChartView;

// What the sales analysis pages share: the dates of the current month on opening,
// the report run with its error text, the chart beside the table, and the print of
// every row under the report's column names.
class TfrmSalesReport : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    struct Setup
    {
        QString formName;
        QString caption;
        QString rightsKey;
        TBillType kind;
        QString errorText; // shown before the error's own text
        GridColumns columns;
        ListOrder order;   // the rows' order on screen, in print and in the chart
    };

    TfrmSalesReport(Tdm &dm, const Setup &setup, QWidget *parent = nullptr);

    void RefreshRecord() override;
    void PrintRecord() override;

    ReportChartView *chartView;
    QSplitter *splChart;

protected:
    // The report's query with the page's current inputs.
    virtual ListQuery reportQuery() = 0;
    // The chart of the rows the grid shows; none by default.
    virtual ChartData reportChart(const ListQuery &query);
    // Fills the pages' drop-down lists; runs before the first report.
    virtual void fillLists() { }
    void loadList() override;

    // The left panel's layout, to add filters under the dates.
    QVBoxLayout *leftBox() const;
    // A labelled drop-down line under the dates.
    QComboBox *addChoice(const QString &name, const QString &label, const QStringList &items);
    const Setup &setup() const { return m_setup; }

private:
    Setup m_setup;
};
