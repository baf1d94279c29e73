/*
 * Builds the chart widget and keeps the chart data last given to setData.
 */
#include "reportchartview.h"

ReportChartView::ReportChartView(QWidget *parent)
    : QWidget(parent)
{
}

void ReportChartView::setData(const ChartData &data)
{
    m_data = data;
}
