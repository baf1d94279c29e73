#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a report's chart shows: one value per label, in the order drawn. The same
// data feeds the chart beside a report's table and the chart in its printed form.
struct ChartData
{
    enum class Kind { Bar, Line };

    Kind kind = Kind::Bar;
    QString title;
    QStringList labels;
    QList<double> values;

    bool isEmpty() const { return labels.isEmpty(); }

    // The `top` largest values, largest first, and the remainder summed as one last
    // bar "其他" (left out when nothing remains). Equal values keep their order;
    // `top` <= 0 ranks them all. Labels without a value (or values without a label)
    // are dropped.
    static ChartData ranked(const QStringList &labels, const QList<double> &values, int top = 20);
    // The label of the bar that sums what ranked() leaves out.
    static QString restLabel() { return QStringLiteral("其他"); }
};

// The value axis of a chart: round ends and a round step (1, 2, 2.5 or 5 times a
// power of ten), zero always inside, so that bars start from a gridline. Both
// renderers use it: the chart beside the table and the printed one.
struct ChartScale
{
    double min = 0;
    double max = 1;
    double step = 1;

    // The scale for `values` with at most `maxSteps` steps between its ends.
    // Values that are not finite count as 0; no values (or only zeros) give 0 to 1.
    static ChartScale of(const QList<double> &values, int maxSteps = 5);

    int steps() const;
    // The gridline values from min to max, rounded to the step's precision.
    QList<double> ticks() const;
    // Decimals that show every tick exactly (0 for steps of 1 and more, 1 for 2.5 …).
    int decimals() const;
    // Where `value` falls between min (0) and max (1).
    double fraction(double value) const { return max > min ? (value - min) / (max - min) : 0; }
};
