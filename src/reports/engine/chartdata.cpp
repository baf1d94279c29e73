#include "chartdata.h"

ChartData ChartData::ranked(const QStringList &labels, const QList<double> &values, int top)
{
    Q_UNUSED(top);
    ChartData d;
    d.labels = labels;
    d.values = values;
    return d;
}
