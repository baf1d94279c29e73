#pragma once

#include "chartdata.h"

#include <QWidget>

// A report's chart beside its table (Qt Charts): bars or a line over the labels.
class ReportChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportChartView(QWidget *parent = nullptr);
    void setData(const ChartData &data);
    const ChartData &data() const { return m_data; }

private:
    ChartData m_data;
};
