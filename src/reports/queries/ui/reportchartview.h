#pragma once

#include "chartdata.h"

#include <QWidget>

class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;

// A report's chart beside its table (Qt Charts): bars or a line over the labels,
// on the same round value axis as the printed chart (ChartScale).
class ReportChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportChartView(QWidget *parent = nullptr);
    void setData(const ChartData &data);
    const ChartData &data() const { return m_data; }

    // Bars or a line over the data shown now.
    void setKind(ChartData::Kind kind);
    ChartData::Kind kind() const { return m_data.kind; }
    void setTitle(const QString &title);
    void clear() { setData({}); }

    QChart *chart() const;
    // The QBarSeries or QLineSeries that shows the data; null when there is none.
    QAbstractSeries *series() const;
    // The category labels as the axis shows them: cut short when long, and only every
    // few of them where there are too many to read (the others are blank).
    QStringList shownLabels() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void fitLabels();
    void showValue(int index);

    ChartData m_data;
    QChartView *m_view = nullptr;
    QCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};
