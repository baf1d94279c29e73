#pragma once

#include "chartdata.h"
#include "reporttemplate.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPainter;

// A chart object worked out for one report: what it shows, and the value axis
// labels already in the object's format (the masks are known only while laying out).
struct PreparedChart
{
    ChartData data;
    ChartScale scale;
    QStringList ticks; // one per scale.ticks()
};

// Charts of printed reports, drawn with QPainter alone so that preview, printer, PDF
// and page images show the same chart.
namespace ChartPainter {

// Where everything of a chart goes, in millimetres on the page.
struct Geometry
{
    QRectF title;             // empty without a title
    QRectF plot;              // inside the axes
    double zeroY = 0;         // the value 0
    QList<double> tickY;      // one per tick
    double tickRight = 0;     // the value labels end here
    QList<double> slotX;      // the middle of each category
    QList<QRectF> bars;       // Bar: from the zero line to the value
    QList<QPointF> points;    // Line
    QStringList labels;       // category labels as printed: elided, empty where one is left out
    double labelAngle = 0;    // 0, or -45 degrees when the labels are too wide to stand side by side
    double labelTop = 0;      // the labels hang from here
};

// The chart of object `o` showing `data`: a value axis with as many steps as its
// height holds, labelled in the object's format.
PreparedChart prepare(const ChartData &data, const ReportObject &o, const NumberMasks &masks);

// `font` is the object's; the title is set two points larger and bold.
Geometry layout(const QRectF &box, const PreparedChart &chart, const ReportFont &font);

// Paints the chart of object `o` in `box` (millimetres) on a device of `dpi` pixels to the inch.
void paint(QPainter &painter, const QRectF &box, const PreparedChart &chart, const ReportObject &o, double dpiX,
           double dpiY);

} // namespace ChartPainter
