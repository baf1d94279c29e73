/*
 * Renders prepared report pages with QPainter, turning millimetre geometry into device pixels
 * through Mapper at whatever resolution the caller gives. paintPage walks a page's items and picks
 * a drawing path by each object's kind, and paintText draws fill, clipped lines and borders for
 * text cells. deviceFont rescales point sizes when the painting resolution differs from the
 * device's own. paintAll drives a paged device page by page and sets each page's paper size before
 * painting it. writePdf and writeImages wrap it, or pageImage, in QSaveFile so that a target file
 * is replaced only after a complete write.
 */
#include "reportpainter.h"

#include "barcodepainter.h"
#include "chartpainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

// A size above zero overrides the font's own. The result is scaled by dpiY over the device's
// logical resolution, so with dpiY 192 on a 96-dpi device a 9 pt font becomes 18 pt and keeps its
// share of the page. Differences under half a dot per inch leave the size alone, and a painter
// without a device counts as 96.
QFont ReportPainter::deviceFont(ReportFont f, QPainter &p, double dpiY, double size)
{
    if (size > 0)
        f.size = size;
    QFont font = ReportText::font(f);
    // Point sizes follow the device's own resolution; keep them true to the page's.
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 96;
    if (deviceDpi > 0 && std::abs(deviceDpi - dpiY) > 0.5)
        font.setPointSizeF(f.size * dpiY / deviceDpi);
    return font;
}

namespace {

using ReportPainter::deviceFont;

// Converts millimetres to pixels with separate horizontal and vertical factors of dpi / 25.4, so
// at 600 dpi one millimetre is about 23.6 pixels.
class Mapper
{
public:
    Mapper(double dpiX, double dpiY)
        : m_x(dpiX / 25.4)
        , m_y(dpiY / 25.4)
    {
    }
    double x(double mm) const { return mm * m_x; }
    double y(double mm) const { return mm * m_y; }
    QPointF point(const QPointF &mm) const { return {x(mm.x()), y(mm.y())}; }
    QRectF rect(const QRectF &mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
    // Pen widths use the vertical factor and never drop below one pixel: 0.2 mm at 96 dpi works
    // out to about 0.76 and is drawn as 1.
    double pen(double mm) const { return qMax(1.0, mm * m_y); }

private:
    double m_x, m_y;
};

QPen penOf(const ReportObject &o, const Mapper &m)
{
    QPen pen(o.color, m.pen(o.lineWidth));
    pen.setStyle(o.dashed ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void paintText(QPainter &p, const PreparedItem &item, const Mapper &m, double dpiY)
{
    const ReportObject &o = *item.object;
    const QRectF r = m.rect(item.rect);
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    if (!item.lines.isEmpty() && !(item.lines.size() == 1 && item.lines.first().isEmpty())) {
        const double pad = m.x(o.padding);
        p.save();
        // Text never crosses into the next cell, nor onto the rules of its own.
        p.setClipRect(r.adjusted(pad > 0 ? pad / 2 : 0, 0, pad > 0 ? -pad / 2 : 0, 0));
        p.setFont(deviceFont(o.font, p, dpiY, item.fontSize));
        p.setPen(o.color);
        ReportFont used = o.font;
        if (item.fontSize > 0)
            used.size = item.fontSize;
        const double lineHeight = m.y(ReportText::lineSpacingMm(used));
        const double block = lineHeight * item.lines.size();
        double top = r.top();
        // Example: a 40-pixel cell with two 12-pixel lines gives a 24-pixel block, which starts 8
        // pixels down when centred, 16 when bottom-aligned and at the top with neither flag.
        if (o.align & Qt::AlignVCenter)
            top = r.top() + (r.height() - block) / 2;
        else if (o.align & Qt::AlignBottom)
            top = r.bottom() - block;
        // Only the left, right and horizontal-centre bits are kept, so any other horizontal value,
        // justify included, is drawn as left.
        Qt::Alignment h = o.align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        if (!h)
            h = Qt::AlignLeft;
        for (int i = 0; i < item.lines.size(); ++i) {
            // Each line gets its own rectangle, inset by the padding on both sides, and is drawn
            // single-line because item.lines already holds the broken lines.
            const QRectF line(r.left() + pad, top + i * lineHeight, r.width() - 2 * pad, lineHeight);
            p.drawText(line, int(h | Qt::AlignVCenter | Qt::TextSingleLine), item.lines[i]);
        }
        p.restore();
    }
    if (o.borders) {
        p.save();
        p.setPen(penOf(o, m));
        if (o.borders & ReportObject::Left)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (o.borders & ReportObject::Top)
            p.drawLine(r.topLeft(), r.topRight());
        if (o.borders & ReportObject::Right)
            p.drawLine(r.topRight(), r.bottomRight());
        if (o.borders & ReportObject::Bottom)
            p.drawLine(r.bottomLeft(), r.bottomRight());
        p.restore();
    }
}

} // namespace

namespace ReportPainter {

// The painter state is saved around the whole page so that the antialiasing hints, pens and
// brushes set here do not reach the caller.
void paintPage(QPainter &p, const PreparedPage &page, double dpiX, double dpiY)
{
    const Mapper m(dpiX, dpiY);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &item : page.items) {
        const ReportObject &o = *item.object;
        switch (o.kind) {
        case ReportObject::Kind::Text:
            paintText(p, item, m, dpiY);
            break;
        case ReportObject::Kind::Line:
            p.setPen(penOf(o, m));
            p.drawLine(m.point(item.rect.topLeft()), m.point(item.rect.bottomRight()));
            break;
        case ReportObject::Kind::Rect:
            p.setPen(penOf(o, m));
            p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            p.drawRect(m.rect(item.rect));
            p.setBrush(Qt::NoBrush);
            break;
        case ReportObject::Kind::Image: {
            const QRectF box = m.rect(item.rect);
            // The picture keeps its aspect ratio and is centred: a 400×200 image in a 100×100 box
            // is drawn 100×50, starting 25 pixels down.
            QSizeF size = QSizeF(o.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.left() + (box.width() - size.width()) / 2,
                                box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
            p.drawImage(target, o.image);
            break;
        }
        case ReportObject::Kind::Barcode: {
            const QRectF box = m.rect(item.rect);
            // A non-empty return means the data could not be drawn as a barcode; the box then
            // shows a fixed message followed by item.data in red, wrapped to fit.
            const QString error = Barcode::paint(p, box, dpiX, item.data, o.symbology, o.showText,
                                                 deviceFont(o.font, p, dpiY));
            if (!error.isEmpty()) {
                p.save();
                p.setPen(Qt::red);
                p.setFont(deviceFont(o.font, p, dpiY));
                p.drawText(box, int(Qt::AlignCenter | Qt::TextWordWrap), QStringLiteral("条码无效：%1").arg(item.data));
                p.restore();
            }
            break;
        }
        case ReportObject::Kind::Chart:
            // Charts receive the rectangle still in millimetres together with both resolutions,
            // and are skipped when the item carries no chart.
            if (item.chart)
                ChartPainter::paint(p, item.rect, *item.chart, o, dpiX, dpiY);
            break;
        }
    }
    p.restore();
}

bool paintAll(QPagedPaintDevice &device, const PreparedReport &report, QString *error, int fromPage, int toPage)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (report.pages.isEmpty())
        return fail(QStringLiteral("报表没有页面"));
    // Page numbers are 1-based. A toPage of zero or less means the last page and a larger one is
    // cut to the page count, so with five pages, 2 and 0 paint pages 2 to 5.
    const int first = qMax(1, fromPage);
    const int last = toPage <= 0 ? int(report.pages.size()) : qMin(toPage, int(report.pages.size()));
    auto layoutOf = [](const PreparedPage &page) {
        // The paper is the page's size in millimetres, matched exactly so that a custom size is
        // not swapped for a near standard one, with no margins, so the painter's origin is the
        // paper's corner.
        return QPageLayout(QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    // The first page's layout is set before begin, because output starts on the paper set at that
    // point.
    device.setPageLayout(layoutOf(report.pages[first - 1]));
    QPainter p;
    if (!p.begin(&device))
        return fail(QStringLiteral("无法开始输出"));
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            // A printer refuses a new layout while it prints; pages of one size need none.
            const QPageLayout next = layoutOf(report.pages[i - 1]);
            if (!next.pageSize().isEquivalentTo(device.pageLayout().pageSize()))
                device.setPageLayout(next);
            if (!device.newPage()) {
                p.end();
                return fail(QStringLiteral("无法开始新的一页"));
            }
        }
        paintPage(p, report.pages[i - 1], device.logicalDpiX(), device.logicalDpiY());
    }
    if (!p.end())
        return fail(QStringLiteral("输出没有完成"));
    return true;
}

bool writePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so every early
    // return leaves an existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("翎拓服装仓库进销存软件"));
        if (!paintAll(writer, report, error))
            return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QImage pageImage(const PreparedPage &page, int dpi)
{
    // Pixels are millimetres over 25.4 times dpi, rounded, so A4 at 96 dpi gives 794 × 1123.
    const int w = int(std::lround(page.size.width() / 25.4 * dpi));
    const int h = int(std::lround(page.size.height() / 25.4 * dpi));
    QImage image(qMax(1, w), qMax(1, h), QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254, which is 3780 at 96 dpi, so saved files carry the
    // resolution.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, page, dpi, dpi);
    p.end();
    return image;
}

QStringList imageFileNames(const QString &fileName, int pageCount)
{
    if (pageCount <= 1)
        return {fileName};
    // The stem keeps every dot but the last: "/out/a.b.png" with three pages gives
    // "/out/a.b_1.png" to "/out/a.b_3.png", and a name without a suffix gets none.
    const QFileInfo fi(fileName);
    const QString stem = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QStringList names;
    for (int i = 1; i <= pageCount; ++i)
        names << QStringLiteral("%1_%2%3").arg(stem).arg(i).arg(suffix);
    return names;
}

bool writeImages(const PreparedReport &report, const QString &fileName, const char *format, int dpi, QString *error)
{
    const QStringList names = imageFileNames(fileName, int(report.pages.size()));
    // Each page goes to its own QSaveFile. A failure stops the loop, and files already committed
    // stay in place; the quality argument passed to QImage::save is 90.
    for (int i = 0; i < names.size(); ++i) {
        QSaveFile file(names[i]);
        if (!file.open(QIODevice::WriteOnly) || !pageImage(report.pages[i], dpi).save(&file, format, 90)
            || !file.commit()) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    return true;
}

} // namespace ReportPainter
