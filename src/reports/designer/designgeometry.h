#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// The arithmetic of the designer's mouse and keys, in millimetres. A line keeps
// its two ends in its rect (topLeft → bottomRight), so a line's rect may have a
// zero or negative width or height and is never normalised here.
namespace DesignGeometry {

// The grid the designer snaps to, and the smallest box it lets an object shrink to.
constexpr double Grid = 1.0;
constexpr double MinSize = 0.5;

double snap(double mm, double grid);

// The eight handles of a box, clockwise from the top left; a line has two, its ends.
enum Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, LineStart, LineEnd };

// `r` dragged by `delta`: its top-left corner lands on the grid when `grid` > 0.
QRectF moved(const QRectF &r, const QPointF &delta, double grid);
// `r` with the edges of `handle` dragged by `delta`, those edges on the grid, never
// smaller than MinSize. An edge whose direction `delta` leaves at zero stays put.
QRectF resized(const QRectF &r, Handle handle, const QPointF &delta, double grid, bool isLine);

enum class Align { Left, HCenter, Right, Top, VCenter, Bottom, SameWidth, SameHeight };
// Every rect lined up with the first (the one chosen first).
QList<QRectF> align(const QList<QRectF> &rects, Align how);
// The rects between the outermost two spread so that the gaps between them are equal.
QList<QRectF> distribute(const QList<QRectF> &rects, Qt::Orientation orientation);

} // namespace DesignGeometry
