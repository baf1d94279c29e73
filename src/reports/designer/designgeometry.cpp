/*
 * Geometry for the designer in millimetres: snapping to a grid, moving and resizing a rect by a
 * drag, aligning rects to the first one and spacing three or more evenly. Nothing here touches the
 * template; DesignDocument passes rects in and takes the results back in the same order.
 */
#include "designgeometry.h"

#include <QtMath>
#include <algorithm>
#include <numeric>

namespace DesignGeometry {

// For example, 13.7 on a 2.5 grid gives 13.7 / 2.5 = 5.48, which rounds to 5, so the result is
// 12.5; a grid of zero or less turns snapping off.
double snap(double mm, double grid)
{
    if (grid <= 0)
        return mm;
    // Rounded to a hundredth of a millimetre as well, so that sums of steps stay exact.
    return std::round(std::round(mm / grid) * grid * 100) / 100;
}

QRectF moved(const QRectF &r, const QPointF &delta, double grid)
{
    // Only the top-left is snapped and the size is kept, so the far edges can still lie off the
    // grid.
    const QPointF topLeft = r.topLeft() + delta;
    const QPointF snapped(snap(topLeft.x(), grid), snap(topLeft.y(), grid));
    return r.translated(snapped - r.topLeft());
}

QRectF resized(const QRectF &r, Handle handle, const QPointF &delta, double grid, bool isLine)
{
    // Only the end being dragged moves and snaps (LineStart is the top-left); the other end stays,
    // and the rect may come out with negative width or height.
    if (isLine) {
        QPointF a = r.topLeft(), b = r.bottomRight();
        QPointF &end = handle == LineStart ? a : b;
        end += delta;
        end = QPointF(snap(end.x(), grid), snap(end.y(), grid));
        return QRectF(a, b);
    }
    double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    // An edge the drag did not move stays where it is, off the grid or not.
    const bool movesLeft = delta.x() != 0 && (handle == TopLeft || handle == Left || handle == BottomLeft);
    const bool movesRight = delta.x() != 0 && (handle == TopRight || handle == Right || handle == BottomRight);
    const bool movesTop = delta.y() != 0 && (handle == TopLeft || handle == Top || handle == TopRight);
    const bool movesBottom = delta.y() != 0 && (handle == BottomLeft || handle == Bottom || handle == BottomRight);
    // Each moved edge snaps and is then held at least MinSize from the opposite edge, so dragging
    // the left edge past the right stops it at right minus MinSize.
    if (movesLeft)
        left = qMin(snap(left + delta.x(), grid), right - MinSize);
    if (movesRight)
        right = qMax(snap(right + delta.x(), grid), left + MinSize);
    if (movesTop)
        top = qMin(snap(top + delta.y(), grid), bottom - MinSize);
    if (movesBottom)
        bottom = qMax(snap(bottom + delta.y(), grid), top + MinSize);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QList<QRectF> align(const QList<QRectF> &rects, Align how)
{
    if (rects.size() < 2)
        return rects;
    // The first rect is the anchor; for example, with an anchor spanning 10 to 30, HCenter sets
    // the left of a rect 8 wide to 20 - 4 = 16, while SameWidth and SameHeight keep each top-left.
    const QRectF anchor = rects.first();
    QList<QRectF> out;
    for (QRectF r : rects) {
        switch (how) {
        case Align::Left:
            r.moveLeft(anchor.left());
            break;
        case Align::HCenter:
            r.moveLeft(anchor.center().x() - r.width() / 2);
            break;
        case Align::Right:
            r.moveRight(anchor.right());
            break;
        case Align::Top:
            r.moveTop(anchor.top());
            break;
        case Align::VCenter:
            r.moveTop(anchor.center().y() - r.height() / 2);
            break;
        case Align::Bottom:
            r.moveBottom(anchor.bottom());
            break;
        case Align::SameWidth:
            r.setWidth(anchor.width());
            break;
        case Align::SameHeight:
            r.setHeight(anchor.height());
            break;
        }
        out << r;
    }
    return out;
}

QList<QRectF> distribute(const QList<QRectF> &rects, Qt::Orientation orientation)
{
    if (rects.size() < 3)
        return rects;
    const bool horizontal = orientation == Qt::Horizontal;
    auto start = [horizontal](const QRectF &r) { return horizontal ? r.left() : r.top(); };
    auto extent = [horizontal](const QRectF &r) { return horizontal ? r.width() : r.height(); };
    QList<int> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rects with equal starts in the order given, and the results are written
    // back at their original indices.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return start(rects[a]) < start(rects[b]); });
    const QRectF &first = rects[order.first()];
    double end = 0;
    for (const QRectF &r : rects)
        end = qMax(end, start(r) + extent(r));
    double used = 0;
    for (const QRectF &r : rects)
        used += extent(r);
    // The span runs from the earliest start to the furthest end, and the space left after all
    // extents is shared among the n-1 gaps. For example, rects at 0 (10 wide), 30 (10 wide) and 50
    // (20 wide) give end 70, used 40 and gap 15, so the starts become 0, 25 and 50.
    const double gap = (end - start(first) - used) / (rects.size() - 1);
    QList<QRectF> out = rects;
    double at = start(first);
    for (int i : order) {
        QRectF &r = out[i];
        if (horizontal)
            r.moveLeft(at);
        else
            r.moveTop(at);
        at += extent(r) + gap;
    }
    return out;
}

} // namespace DesignGeometry
