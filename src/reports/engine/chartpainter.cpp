/*
 * Lays out and paints a report chart in three stages: prepare() fixes the value scale and formats
 * its tick labels once per report, layout() turns box, data and font into millimetre Geometry, and
 * paint() calls layout() again and draws that geometry scaled to device pixels. Everything is
 * measured with ReportText in millimetres, so the layout does not depend on the painting device.
 */
#include "chartpainter.h"

#include "money.h"
#include "reportpainter.h"
#include "reporttext.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double Pad = 1;           // inside the object's box
constexpr double TickLength = 0.8;  // the marks left of the value axis
constexpr double Sin45 = 0.70710678;

ReportFont titleFont(ReportFont f)
{
    f.size += 2;
    f.bold = true;
    return f;
}

} // namespace

namespace ChartPainter {

PreparedChart prepare(const ChartData &data, const ReportObject &o, const NumberMasks &masks)
{
    PreparedChart c;
    c.data = data;
    // Gridlines about two and a half lines apart at least; five steps read best.
    const int steps = qBound(1, int(o.rect.height() / (ReportText::lineSpacingMm(o.font) * 2.5)), 5);
    // The step count comes from the box height: a 50 mm box with 4 mm lines gives 50 / 10 = 5
    // steps, a 30 mm one 3; the result is held between 1 and 5.
    c.scale = ChartScale::of(data.values, steps);
    for (double t : c.scale.ticks()) {
        const QVariant v = QVariant::fromValue(Money::fromDouble(t));
        // Without a format, the decimals are those of the step, so a step of 2.5 prints 0.0, 2.5,
        // 5.0 and every tick the same way.
        c.ticks << (o.format.isEmpty() ? QString::number(t, 'f', c.scale.decimals()) : ReportExpr::display(v, o.format, masks));
    }
    return c;
}

// Takes space from the top down (title, then half a line for the top tick label) and from the left
// (widest tick label, tick mark, gap), then decides whether category labels stand upright or
// slanted, which sets the band reserved under the plot.
Geometry layout(const QRectF &box, const PreparedChart &chart, const ReportFont &font)
{
    Geometry g;
    const ChartData &d = chart.data;
    const double lineH = ReportText::lineSpacingMm(font);
    double top = box.top() + Pad;
    if (!d.title.isEmpty()) {
        const double h = ReportText::lineSpacingMm(titleFont(font));
        g.title = QRectF(box.left(), top, box.width(), h);
        top += h + 0.5;
    }
    double tickWidth = 0;
    for (const QString &t : chart.ticks)
        tickWidth = qMax(tickWidth, ReportText::widthMm(font, t));
    QRectF plot;
    plot.setLeft(box.left() + Pad + tickWidth + TickLength + 0.7);
    plot.setRight(box.right() - Pad);
    // Half a line above the top gridline leaves room for its label.
    plot.setTop(top + lineH / 2);
    const qsizetype n = d.labels.size();
    // One equal slot per category; with no labels the divisor stays 1 so the width is never
    // divided by zero.
    double slot = plot.width() / qMax<qsizetype>(1, n);

    // Category labels side by side when they fit under their bars; otherwise slanted,
    // every few of them where even slanted ones would touch, and cut short with "…"
    // so that they take at most a third of the chart.
    double widest = 0;
    for (const QString &l : d.labels)
        widest = qMax(widest, ReportText::widthMm(font, l));
    double band = lineH, maxText = slot - 0.8;
    int every = 1;
    if (widest > maxText) {
        g.labelAngle = -45;
        const double room = (box.bottom() - top) / 3;
        // A slanted label may run diagonally over at most a third of the height below the title,
        // less one line, but never gets shorter than one line.
        maxText = qMax(lineH, qMin(widest, room / Sin45 - lineH));
        // The vertical depth of a 45 degree label: its length plus its own height, times sin 45.
        band = (maxText + lineH) * Sin45;
        // The first label runs down to the left under the value labels: the plot
        // moves right so that it is printed whole, up to a quarter of the width.
        const double firstReach = (maxText + lineH / 2) * Sin45 - slot / 2;
        const double left = qMin(box.left() + Pad + firstReach, box.left() + box.width() / 4);
        if (left > plot.left()) {
            plot.setLeft(left);
            slot = plot.width() / qMax<qsizetype>(1, n);
        }
        // Neighbouring slanted labels lie slot * sin 45 apart; with 4 mm lines and 3 mm slots, 4.4
        // / 2.12 rounds up to 3, so only every third label is printed.
        every = qMax(1, int(std::ceil(lineH * 1.1 / (slot * Sin45))));
    }
    // Keeps the plot at least 1 mm high even when the labels would take the whole box.
    plot.setBottom(qMax(plot.top() + 1, box.bottom() - Pad - band - 0.8));
    g.plot = plot;
    g.labelTop = plot.bottom() + 0.8;
    // Matches the plot's left edge computed above, so the value labels end just before the tick
    // marks.
    g.tickRight = plot.left() - TickLength - 0.7;

    auto yOf = [&](double v) { return plot.bottom() - chart.scale.fraction(v) * plot.height(); };
    for (double t : chart.scale.ticks())
        g.tickY << yOf(t);
    g.zeroY = yOf(0);
    // Bars take 64 % of their slot, never more than 24 mm, so a chart with few categories keeps
    // narrow bars.
    const double barWidth = qMin(slot * 0.64, 24.0);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = plot.left() + (i + 0.5) * slot;
        // value() gives 0 for labels beyond the end of the values, and non-finite values count as
        // 0, as in ChartScale.
        const double v = std::isfinite(d.values.value(i)) ? d.values.value(i) : 0;
        g.slotX << x;
        if (d.kind == ChartData::Kind::Bar)
            g.bars << QRectF(QPointF(x - barWidth / 2, qMin(yOf(v), g.zeroY)), QPointF(x + barWidth / 2, qMax(yOf(v), g.zeroY)));
        else
            g.points << QPointF(x, yOf(v));
        if (i % every != 0) {
            g.labels << QString();
            continue;
        }
        double width = maxText;
        // A slanted label runs down to the left: the first ones must not leave the box.
        if (g.labelAngle != 0)
            width = qMin(width, (x - box.left() - Pad) / Sin45 - lineH / 2);
        g.labels << ReportText::elide(font, d.labels[i], width);
    }
    return g;
}

void paint(QPainter &p, const QRectF &box, const PreparedChart &chart, const ReportObject &o, double dpiX, double dpiY)
{
    // Device pixels per millimetre on each axis; every geometry coordinate goes through pt() or
    // rc().
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto pt = [&](double x, double y) { return QPointF(x * sx, y * sy); };
    auto rc = [&](const QRectF &r) { return QRectF(pt(r.left(), r.top()), pt(r.right(), r.bottom())); };
    auto pen = [&](const QColor &c, double mm) {
        // At least one pixel, so thin gridlines stay visible at screen resolution.
        QPen out(c, qMax(1.0, mm * sy));
        out.setCapStyle(Qt::FlatCap);
        return out;
    };
    const ChartData &d = chart.data;
    const Geometry g = layout(box, chart, o.font);
    const double lineH = ReportText::lineSpacingMm(o.font);
    const QFont font = ReportPainter::deviceFont(o.font, p, dpiY);

    p.save();
    // One pixel wider than the box so that axis and gridlines lying on its edge are not cut.
    p.setClipRect(rc(box).adjusted(-1, -1, 1, 1));
    if (!g.title.isEmpty()) {
        p.setFont(ReportPainter::deviceFont(titleFont(o.font), p, dpiY));
        p.setPen(o.color);
        p.drawText(rc(g.title), int(Qt::AlignCenter | Qt::TextSingleLine), d.title);
    }
    // An empty chart still shows its title, with a grey note in the plot area instead of axes.
    if (d.isEmpty()) {
        p.setFont(font);
        p.setPen(Qt::gray);
        p.drawText(rc(g.plot), int(Qt::AlignCenter), QStringLiteral("没有数据"));
        p.restore();
        return;
    }
    const QRectF &plot = g.plot;

    p.setPen(pen(QColor(0xd9, 0xd9, 0xd9), 0.1));
    for (double y : g.tickY)
        p.drawLine(pt(plot.left(), y), pt(plot.right(), y));

    if (d.kind == ChartData::Kind::Bar) {
        p.setPen(Qt::NoPen);
        p.setBrush(o.fill);
        for (const QRectF &bar : g.bars)
            p.drawRect(rc(bar));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(pen(o.fill, 0.4));
        QPolygonF line;
        for (const QPointF &point : g.points)
            line << pt(point.x(), point.y());
        p.drawPolyline(line);
        // Markers only where they stay apart.
        const double spacing = g.slotX.size() > 1 ? g.slotX[1] - g.slotX[0] : plot.width();
        if (spacing >= 2) {
            p.setBrush(Qt::white);
            for (const QPointF &point : line)
                p.drawEllipse(point, 0.6 * sx, 0.6 * sy);
            p.setBrush(Qt::NoBrush);
        }
    }

    p.setPen(pen(o.color, 0.2));
    p.drawLine(pt(plot.left(), plot.top()), pt(plot.left(), plot.bottom()));
    p.drawLine(pt(plot.left(), plot.bottom()), pt(plot.right(), plot.bottom()));
    // Drawn besides the bottom axis because with negative values the zero line lies inside the
    // plot.
    p.drawLine(pt(plot.left(), g.zeroY), pt(plot.right(), g.zeroY));
    for (double y : g.tickY)
        p.drawLine(pt(plot.left() - TickLength, y), pt(plot.left(), y));

    p.setFont(font);
    p.setPen(o.color);
    const double tickLeft = box.left() + Pad;
    for (int i = 0; i < g.tickY.size() && i < chart.ticks.size(); ++i) {
        // Each value label is one line high, centred on its gridline and right-aligned to
        // tickRight.
        const QRectF r(tickLeft, g.tickY[i] - lineH / 2, g.tickRight - tickLeft, lineH);
        p.drawText(rc(r), int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine), chart.ticks[i]);
    }

    const double slot = g.slotX.size() > 1 ? g.slotX[1] - g.slotX[0] : plot.width();
    for (int i = 0; i < g.labels.size(); ++i) {
        const QString &label = g.labels[i];
        if (label.isEmpty())
            continue;
        if (g.labelAngle == 0) {
            const QRectF r(g.slotX[i] - slot / 2, g.labelTop, slot, lineH);
            p.drawText(rc(r), int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine), label);
            continue;
        }
        // The label ends under its bar and runs down to the left.
        const double width = ReportText::widthMm(o.font, label) + 0.5;
        p.save();
        // Origin half a slanted line below labelTop under the slot's centre; after rotating, the
        // text's right end sits at this origin.
        p.translate(pt(g.slotX[i], g.labelTop + lineH * Sin45 / 2));
        p.rotate(g.labelAngle);
        p.drawText(QRectF(-width * sx, -lineH / 2 * sy, width * sx, lineH * sy),
                   int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine), label);
        p.restore();
    }
    p.restore();
}

} // namespace ChartPainter
