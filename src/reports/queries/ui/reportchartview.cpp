#include "reportchartview.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace {

// The printed chart's colour, so that screen and paper look alike.
const QColor SeriesColor(0x44, 0x72, 0xc4);

// More labels than this along the axis are unreadable however they are turned.
constexpr int MaxLabels = 40;

} // namespace

ReportChartView::ReportChartView(QWidget *parent)
    : QWidget(parent)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // Labels at chosen categories only (a year of days), each under its bar or point.
    m_axisX = new QCategoryAxis;
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axisX->setGridLineVisible(false);
    // The labels are fitted here (fitLabels); Qt's own cutting leaves only "…" of turned ones.
    m_axisX->setTruncateLabels(false);
    m_axisY = new QValueAxis;
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    rebuild();
}

QChart *ReportChartView::chart() const
{
    return m_view->chart();
}

QAbstractSeries *ReportChartView::series() const
{
    const QList<QAbstractSeries *> all = chart()->series();
    return all.isEmpty() ? nullptr : all.first();
}

void ReportChartView::setData(const ChartData &data)
{
    m_data = data;
    rebuild();
}

void ReportChartView::setKind(ChartData::Kind kind)
{
    if (m_data.kind == kind)
        return;
    m_data.kind = kind;
    rebuild();
}

void ReportChartView::setTitle(const QString &title)
{
    m_data.title = title;
    rebuild();
}

QStringList ReportChartView::shownLabels() const
{
    QStringList out(m_data.isEmpty() ? 0 : qMin(m_data.labels.size(), m_data.values.size()));
    for (const QString &label : m_axisX->categoriesLabels()) {
        const int i = int(std::lround(m_axisX->endValue(label)));
        if (i >= 0 && i < out.size())
            out[i] = QString(label).remove(QChar(0x200B));
    }
    return out;
}

void ReportChartView::rebuild()
{
    QChart *c = chart();
    // The axes stay and only the series is replaced: axes taken out of a chart linger
    // on screen until the next turn of the event loop.
    c->removeAllSeries();
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    titleFont.setBold(true);
    c->setTitleFont(titleFont);
    m_axisX->setLabelsFont(font());
    m_axisY->setLabelsFont(font());
    const bool empty = m_data.isEmpty();
    m_axisX->setVisible(!empty);
    m_axisY->setVisible(!empty);
    if (empty) {
        for (const QString &label : m_axisX->categoriesLabels())
            m_axisX->remove(label);
        c->setTitle(m_data.title.isEmpty() ? QStringLiteral("没有数据") : m_data.title + QStringLiteral("（没有数据）"));
        return;
    }
    c->setTitle(m_data.title);
    const qsizetype n = qMin(m_data.labels.size(), m_data.values.size());

    QAbstractSeries *series = nullptr;
    if (m_data.kind == ChartData::Kind::Bar) {
        auto *set = new QBarSet(m_data.title);
        set->setColor(SeriesColor);
        set->setBorderColor(SeriesColor);
        for (qsizetype i = 0; i < n; ++i)
            set->append(m_data.values[i]);
        auto *bars = new QBarSeries;
        bars->append(set);
        bars->setBarWidth(0.64);
        connect(bars, &QBarSeries::hovered, this, [this](bool on, int index) {
            if (on)
                showValue(index);
            else
                QToolTip::hideText();
        });
        series = bars;
    } else {
        auto *line = new QLineSeries;
        line->setColor(SeriesColor);
        line->setPointsVisible(n <= 60);
        for (qsizetype i = 0; i < n; ++i)
            line->append(double(i), m_data.values[i]);
        connect(line, &QLineSeries::hovered, this, [this](const QPointF &point, bool on) {
            if (on)
                showValue(int(std::lround(point.x())));
            else
                QToolTip::hideText();
        });
        series = line;
    }
    c->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    const ChartScale scale = ChartScale::of(m_data.values);
    m_axisY->setRange(scale.min, scale.max);
    m_axisY->setTickCount(scale.steps() + 1);
    m_axisY->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals()));
    fitLabels();
}

// Labels side by side while they fit under their bars, turned upright otherwise and
// cut short with "…" to under a third of the height; where even upright ones would
// touch, only every few of them.
void ReportChartView::fitLabels()
{
    if (m_data.isEmpty())
        return;
    const qsizetype n = qMin(m_data.labels.size(), m_data.values.size());
    const QFontMetricsF fm(m_axisX->labelsFont());
    // The plot takes most of the width; the value labels the rest.
    const double slot = qMax(1, width()) * 0.85 / qMax<qsizetype>(1, n);
    double widest = 0;
    for (qsizetype i = 0; i < n; ++i)
        widest = qMax(widest, fm.horizontalAdvance(m_data.labels[i]));
    const bool upright = widest + 6 > slot;
    int every = int((n + MaxLabels - 1) / MaxLabels);
    double room = slot - 6;
    if (upright) {
        every = qMax(every, int(std::ceil(fm.height() * 1.1 / slot)));
        room = qMax(fm.height() * 2, qMax(1, height()) / 3.5);
    }
    for (const QString &label : m_axisX->categoriesLabels())
        m_axisX->remove(label);
    // The axis takes each label once: labels cut to the same text are told apart by
    // invisible zero-width spaces.
    QStringList shown;
    for (qsizetype i = 0; i < n; i += every) {
        QString label = fm.elidedText(m_data.labels[i], Qt::ElideRight, room);
        if (label.isEmpty())
            label = QChar(0x200B);
        while (shown.contains(label))
            label += QChar(0x200B);
        shown << label;
        m_axisX->append(label, double(i));
    }
    m_axisX->setStartValue(-0.5);
    m_axisX->setRange(-0.5, n - 0.5);
    // Turned upright: Qt centres a turned label on its tick, and a slanted one would
    // then reach under the neighbouring bars.
    m_axisX->setLabelsAngle(upright ? -90 : 0);
}

void ReportChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLabels();
}

void ReportChartView::showValue(int index)
{
    if (index < 0 || index >= m_data.labels.size() || index >= m_data.values.size())
        return;
    const double v = m_data.values[index];
    const ChartScale scale = ChartScale::of(m_data.values);
    QToolTip::showText(QCursor::pos(), QStringLiteral("%1：%2")
                                           .arg(m_data.labels[index], QString::number(v, 'f', qMax(2, scale.decimals()))));
}
