#include "chartdata.h"

#include <algorithm>
#include <cmath>
#include <numeric>

ChartData ChartData::ranked(const QStringList &labels, const QList<double> &values, int top)
{
    const qsizetype n = qMin(labels.size(), values.size());
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&values](qsizetype a, qsizetype b) { return values[a] > values[b]; });
    const qsizetype shown = top > 0 ? qMin<qsizetype>(top, n) : n;
    ChartData d;
    for (qsizetype i = 0; i < shown; ++i) {
        d.labels << labels[order[i]];
        d.values << values[order[i]];
    }
    if (shown < n) {
        double rest = 0;
        for (qsizetype i = shown; i < n; ++i)
            rest += values[order[i]];
        d.labels << restLabel();
        d.values << rest;
    }
    return d;
}

namespace {

double orZero(double v)
{
    return std::isfinite(v) ? v : 0;
}

// Steps are multiples of a power of ten; this keeps 0.1 + 0.2 style noise out of
// the ends and the ticks.
double roundTo(double v, double step)
{
    const double unit = std::pow(10.0, std::floor(std::log10(step)) - 2);
    return std::round(v / unit) * unit;
}

} // namespace

ChartScale ChartScale::of(const QList<double> &values, int maxSteps)
{
    maxSteps = qMax(1, maxSteps);
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = qMin(lo, orZero(v));
        hi = qMax(hi, orZero(v));
    }
    ChartScale s;
    if (hi - lo <= 0)
        return s; // nothing but zeros: an empty axis from 0 to 1
    const double raw = (hi - lo) / maxSteps;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        s.step = m * magnitude;
        // 1e-9 of a step: a value that is a whole number of steps ends on its gridline.
        s.min = std::floor(lo / s.step + 1e-9) * s.step;
        s.max = std::ceil(hi / s.step - 1e-9) * s.step;
        // A step that divides the range badly may need one more than the plan.
        if (std::lround((s.max - s.min) / s.step) <= maxSteps)
            break;
    }
    s.min = roundTo(s.min, s.step);
    s.max = roundTo(s.max, s.step);
    return s;
}

int ChartScale::steps() const
{
    return step > 0 ? int(std::lround((max - min) / step)) : 0;
}

QList<double> ChartScale::ticks() const
{
    QList<double> out;
    const int n = steps();
    for (int i = 0; i <= n; ++i) {
        const double v = roundTo(min + i * step, step);
        out << (v == 0 ? 0.0 : v); // no "-0"
    }
    return out;
}

int ChartScale::decimals() const
{
    int d = 0;
    double s = step;
    while (d < 4 && std::abs(s - std::round(s)) > 1e-6 * qMax(1.0, std::abs(s))) {
        s *= 10;
        ++d;
    }
    return d;
}
