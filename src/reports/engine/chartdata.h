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
    // bar "其他" (left out when nothing remains).
    static ChartData ranked(const QStringList &labels, const QList<double> &values, int top = 20);
};
