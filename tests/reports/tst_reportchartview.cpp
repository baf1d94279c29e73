// The chart beside a report's table, offscreen: the series hold what the table shows.
#include "reportchartview.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

namespace {

// This returns the chart's first axis in the given orientation, cast to Axis. It is null if there
// is no such axis or the first one is of another type.
template<class Axis>
Axis *axisOf(const ReportChartView &view, Qt::Orientation orientation)
{
    const QList<QAbstractAxis *> axes = view.chart()->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<Axis *>(axes.first());
}

// There are four months of sales, one of them negative, so the value axis has to reach below zero.
ChartData monthSales()
{
    ChartData d;
    d.title = QStringLiteral("月销售");
    d.labels = QStringList{"2024-01", "2024-02", "2024-03", "2024-04"};
    d.values = QList<double>{12800.5, 9400, -350, 15020.25};
    return d;
}

} // namespace

class TestReportChartView : public QObject
{
    Q_OBJECT

private slots:
    void barsHoldTheValues()
    {
        ReportChartView view;
        // The view is wide enough for four labels to lie flat, which the labelsAngle of 0 below
        // depends on.
        view.resize(800, 400);
        view.setData(monthSales());
        QCOMPARE(view.data().values, monthSales().values);
        // setKind has not been called, so the view draws bars.
        auto *bars = qobject_cast<QBarSeries *>(view.series());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 1);
        const QBarSet *set = bars->barSets().first();
        QCOMPARE(set->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(set->at(i), monthSales().values[i]);
        auto *categories = axisOf<QCategoryAxis>(view, Qt::Horizontal);
        QVERIFY(categories);
        QCOMPARE(view.shownLabels(), monthSales().labels);
        // Each label under its bar.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(categories->endValue(monthSales().labels[i]), double(i));
        QCOMPARE(categories->min(), -0.5);
        QCOMPARE(categories->max(), 3.5);
        QCOMPARE(categories->labelsAngle(), 0);
        // The round axis of the printed chart, returns below zero.
        auto *values = axisOf<QValueAxis>(view, Qt::Vertical);
        QVERIFY(values);
        // The on-screen axis uses the same ChartScale as the printed chart, with one tick more
        // than steps so that both ends are marked.
        const ChartScale scale = ChartScale::of(monthSales().values);
        QCOMPARE(values->min(), scale.min);
        QCOMPARE(values->max(), scale.max);
        QCOMPARE(values->tickCount(), scale.steps() + 1);
        QVERIFY(values->min() < 0);
        QCOMPARE(view.chart()->title(), QStringLiteral("月销售"));
        QVERIFY(!view.chart()->legend()->isVisible());
        // grab renders the widget even offscreen, and the result must not be an empty pixmap.
        QVERIFY(!view.grab().isNull());
    }

    void lineOverTheSameData()
    {
        ReportChartView view;
        view.setData(monthSales());
        // Switching kind after setData also rewrites the kind inside the view's data.
        view.setKind(ChartData::Kind::Line);
        QCOMPARE(view.kind(), ChartData::Kind::Line);
        QCOMPARE(view.data().kind, ChartData::Kind::Line);
        QCOMPARE(view.chart()->series().size(), 1);
        auto *line = qobject_cast<QLineSeries *>(view.series());
        QVERIFY(line);
        QCOMPARE(line->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(line->at(i), QPointF(i, monthSales().values[i]));
        QCOMPARE(view.shownLabels(), monthSales().labels);
        // Back to bars: one series again, nothing left over from the line.
        view.setKind(ChartData::Kind::Bar);
        QCOMPARE(view.chart()->series().size(), 1);
        // Exactly two axes remain after switching back, so the line's axes were removed and not
        // stacked.
        QCOMPARE(view.chart()->axes().size(), 2);
        QVERIFY(qobject_cast<QBarSeries *>(view.series()));
    }

    // Ranked customers: twenty long names and 其他; names cut to the same text stay
    // separate bars, and a narrow window slants them.
    void crowdedLabels()
    {
        QStringList names;
        QList<double> values;
        // There are 25 names, differing only in their trailing number, with values 100 to 124.
        for (int i = 0; i < 25; ++i) {
            names << QStringLiteral("杭州西湖区文三路服饰专卖店%1号").arg(i + 1);
            values << 100 + i;
        }
        ReportChartView view;
        view.resize(600, 300);
        // ranked keeps the 20 largest values (124 down to 105) and sums the other five into 其他.
        // That gives 21 bars, with 100+101+102+103+104 = 510 in the last.
        view.setData(ChartData::ranked(names, values, 20));
        auto *bars = qobject_cast<QBarSeries *>(view.series());
        QCOMPARE(bars->barSets().first()->count(), 21);
        QCOMPARE(bars->barSets().first()->at(20), 100.0 + 101 + 102 + 103 + 104);
        const QStringList shown = view.shownLabels();
        QCOMPARE(shown.size(), 21);
        QCOMPARE(shown.last(), QStringLiteral("其他"));
        for (int i = 0; i < 20; ++i)
            QVERIFY2(shown[i].endsWith(QStringLiteral("…")) && shown[i].size() > 3, qPrintable(shown[i]));
        QCOMPARE(axisOf<QCategoryAxis>(view, Qt::Horizontal)->count(), 21);
        QCOMPARE(axisOf<QCategoryAxis>(view, Qt::Horizontal)->labelsAngle(), -90);
        // When LTSALE_REPORT_OUT is set, a picture of the view is saved there for inspection.
        if (const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT"); !out.isEmpty())
            view.grab().save(out + QStringLiteral("/图表窗口.png"));

        // A year of days on a line: labels far enough apart not to touch, every point kept.
        ChartData year;
        year.kind = ChartData::Kind::Line;
        // 2024 has 366 days, and the values cycle through 0 to 6.
        for (int d = 0; d < 366; ++d) {
            year.labels << QDate(2024, 1, 1).addDays(d).toString(QStringLiteral("MM-dd"));
            year.values << d % 7;
        }
        view.setData(year);
        QCOMPARE(qobject_cast<QLineSeries *>(view.series())->count(), 366);
        const QStringList days = view.shownLabels();
        QCOMPARE(days.size(), 366);
        // Thinned-out labels come back as empty strings, so the labelled count is the non-empty
        // ones. It must fall between 10 and 40 of the 366.
        const qsizetype labelled = days.size() - days.count(QString());
        QVERIFY2(labelled >= 10 && labelled <= 40, qPrintable(QString::number(labelled)));
        QCOMPARE(days.first(), QStringLiteral("01-01"));
        if (const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT"); !out.isEmpty()) {
            // Events queued by setData get to run before the picture is taken.
            QCoreApplication::processEvents();
            view.grab().save(out + QStringLiteral("/图表窗口折线.png"));
        }
    }

    void emptyData()
    {
        ReportChartView view;
        view.setData(monthSales());
        view.clear();
        QVERIFY(view.data().isEmpty());
        QVERIFY(!view.series());
        // The axes stay on the chart after clear, but hidden.
        for (const QAbstractAxis *axis : view.chart()->axes())
            QVERIFY(!axis->isVisible());
        QVERIFY(view.shownLabels().isEmpty());
        QCOMPARE(view.chart()->title(), QStringLiteral("没有数据"));
        view.setTitle(QStringLiteral("客户排行"));
        // setTitle on an empty view appends the no-data note in full-width parentheses.
        QCOMPARE(view.chart()->title(), QStringLiteral("客户排行（没有数据）"));
    }
};

QTEST_MAIN(TestReportChartView)
#include "tst_reportchartview.moc"
