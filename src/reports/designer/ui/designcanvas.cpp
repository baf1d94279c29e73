/*
 * Draws the report template as a strip of bands in print order and turns mouse, key and
 * drag-and-drop input into edits on the DesignDocument. relayout() turns band heights and the
 * scale into pixel rects (m_places), and every screen lookup (bandArea, objectArea, handlePoint,
 * objectAt, handleAt) goes through them. During a mouse drag, proposed millimetre rects sit in
 * m_preview, which rectOf() prefers over the document, so painting and hit-testing follow the
 * drag. Only on release are those rects written back through setRects. Any document change re-runs
 * relayout() and repaints, so m_places stays in step with the bands.
 */
#include "designcanvas.h"

#include "designfields.h"
#include "reportpainter.h"
#include "reporttext.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// All canvas geometry is in pixels. Margin is both the inset of the first band and the space added
// after the last one.
constexpr double Margin = 12;     // pixels around the page
constexpr double CaptionHeight = 18;
constexpr double HandleSize = 6;

// Packs a reference into one hash key for m_preview; mouseReleaseEvent unpacks it with / and %
// 100000, so an index must stay below 100000 to round-trip.
int key(ObjectRef r)
{
    return r.band * 100000 + r.index;
}

bool isLine(const ReportObject &o)
{
    return o.kind == ReportObject::Kind::Line;
}

// Kinds returning true go to ReportPainter in paintBand; the rest get a dashed placeholder box
// with their element name.
bool drawnByEngine(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::Text:
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Rect:
    case ReportObject::Kind::Image:
    case ReportObject::Kind::Barcode:
        return true;
    case ReportObject::Kind::Chart: // needs its rows: a placeholder on the canvas, drawn in the preview
        return false;
    }
    return false;
}

// Projects p onto segment a–b and clamps the projection to the ends. Example: a=(0,0), b=(10,0),
// p=(5,3) gives t=0.5, q=(5,0), distance 3; p=(-4,3) clamps t to 0, so q=a and the distance is 5.
// A zero-length segment measures to a.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / len2, 1.0) : 0;
    const QPointF q = a + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

DesignCanvas::DesignCanvas(DesignDocument &doc, QWidget *parent)
    : QWidget(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("pbCanvas"));
    // StrongFocus lets the arrow and Delete keys in keyPressEvent reach the canvas;
    // mousePressEvent also takes focus on every click.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Tracking makes mouseMoveEvent run with no button held, so the cursor can change over handles
    // and objects.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
    setPalette(pal);
    // Band heights and the page width can change with any edit, so the layout is rebuilt before
    // the repaint.
    connect(&m_doc, &DesignDocument::changed, this, [this] {
        relayout();
        update();
    });
    connect(&m_doc, &DesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

void DesignCanvas::setScale(double pixelsPerMm)
{
    // The scale is clamped to 2–20 pixels per millimetre; a request of 30 gives 20.
    m_scale = qBound(2.0, pixelsPerMm, 20.0);
    relayout();
    update();
}

double DesignCanvas::contentWidth() const
{
    const ReportPage &p = m_doc.reportTemplate().page;
    // Printable width is the page width less both side margins, never below 10 mm, so a page with
    // oversized margins still gets a usable strip.
    return qMax(10.0, p.size().width() - p.left - p.right);
}

void DesignCanvas::relayout()
{
    m_places.clear();
    const ReportTemplate &t = m_doc.reportTemplate();
    QList<int> order;
    for (int i = 0; i < t.bands.size(); ++i)
        order << i;
    // The bands in the order they print, whatever their order in the file.
    std::stable_sort(order.begin(), order.end(), [&t](int a, int b) { return t.bands[a].type < t.bands[b].type; });
    // Bands are placed by type with a stable sort, so bands of the same type keep their file
    // order. Each band takes a caption strip, then its area, then a 4 px gap. Example: scale 5 and
    // 190 mm content give bands 950 px wide and a widget 974 px wide.
    double y = Margin;
    const double width = contentWidth() * m_scale;
    for (int i : order) {
        BandPlace place;
        place.band = i;
        place.caption = QRectF(Margin, y, width, CaptionHeight);
        y += CaptionHeight;
        place.area = QRectF(Margin, y, width, t.bands[i].height * m_scale);
        y += place.area.height() + 4;
        m_places << place;
    }
    const QSize size(int(width + 2 * Margin), int(y + Margin));
    setMinimumSize(size);
    // Grows the widget to the laid-out size but never shrinks it below its current size.
    resize(size.expandedTo(this->size()));
}

QSize DesignCanvas::sizeHint() const
{
    return minimumSize();
}

QRectF DesignCanvas::bandArea(int band) const
{
    for (const BandPlace &p : m_places)
        if (p.band == band)
            return p.area;
    // An unknown band gives an empty rect, whose top-left is the origin.
    return {};
}

int DesignCanvas::bandAt(const QPointF &pos) const
{
    for (const BandPlace &p : m_places)
        if (p.area.contains(pos) || p.caption.contains(pos))
            return p.band;
    return -1;
}

QRectF DesignCanvas::rectOf(ObjectRef ref) const
{
    // Prefers the rect a drag in progress proposes for this object; otherwise uses the document's
    // rect.
    return m_preview.value(key(ref), m_doc.object(ref).rect);
}

QRectF DesignCanvas::toScreen(int band, const QRectF &mm) const
{
    const QPointF origin = bandArea(band).topLeft();
    // Maps both corners separately instead of normalising, so a line whose rect runs right-to-left
    // or upward keeps its direction on screen.
    return QRectF(origin + mm.topLeft() * m_scale, origin + mm.bottomRight() * m_scale);
}

QRectF DesignCanvas::objectArea(ObjectRef ref) const
{
    return toScreen(ref.band, rectOf(ref));
}

QList<DesignGeometry::Handle> DesignCanvas::handlesOf(ObjectRef ref) const
{
    using H = DesignGeometry::Handle;
    // A line gets only its two end handles; any other object gets the eight box handles.
    if (isLine(m_doc.object(ref)))
        return {H::LineStart, H::LineEnd};
    return {H::TopLeft, H::Top, H::TopRight, H::Right, H::BottomRight, H::Bottom, H::BottomLeft, H::Left};
}

QPointF DesignCanvas::handlePoint(ObjectRef ref, DesignGeometry::Handle handle) const
{
    // Lines use the unnormalised rect, so LineStart and LineEnd sit on the true ends even when the
    // width or height is negative.
    const QRectF r = objectArea(ref);
    switch (handle) {
    case DesignGeometry::TopLeft:
    case DesignGeometry::LineStart:
        return r.topLeft();
    case DesignGeometry::Top:
        return {r.center().x(), r.top()};
    case DesignGeometry::TopRight:
        return r.topRight();
    case DesignGeometry::Right:
        return {r.right(), r.center().y()};
    case DesignGeometry::BottomRight:
    case DesignGeometry::LineEnd:
        return r.bottomRight();
    case DesignGeometry::Bottom:
        return {r.center().x(), r.bottom()};
    case DesignGeometry::BottomLeft:
        return r.bottomLeft();
    case DesignGeometry::Left:
        return {r.left(), r.center().y()};
    case DesignGeometry::None:
        break;
    }
    return {};
}

ObjectRef DesignCanvas::objectAt(const QPointF &pos) const
{
    const ReportTemplate &t = m_doc.reportTemplate();
    for (const BandPlace &place : m_places) {
        // The area is widened by 3 px so objects lying on a band edge can still be picked.
        if (!place.area.adjusted(-3, -3, 3, 3).contains(pos))
            continue;
        const QList<ReportObjectPtr> &objects = t.bands[place.band].objects;
        // The one drawn last lies on top.
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            // Lines are hit within 3 px of the segment; other objects are hit in their normalised
            // rect grown by 2 px.
            const ObjectRef ref{place.band, i};
            const QRectF r = objectArea(ref);
            if (isLine(*objects[i]) ? distanceToSegment(pos, r.topLeft(), r.bottomRight()) <= 3
                                    : r.normalized().adjusted(-2, -2, 2, 2).contains(pos))
                return ref;
        }
    }
    return {};
}

std::pair<ObjectRef, DesignGeometry::Handle> DesignCanvas::handleAt(const QPointF &pos) const
{
    // Only handles of chosen objects are tested, in selection order; the first within HandleSize
    // (6 px) on both axes wins.
    for (const ObjectRef &ref : m_doc.selection()) {
        for (DesignGeometry::Handle h : handlesOf(ref)) {
            const QPointF c = handlePoint(ref, h);
            if (std::abs(pos.x() - c.x()) <= HandleSize && std::abs(pos.y() - c.y()) <= HandleSize)
                return {ref, h};
        }
    }
    return {{}, DesignGeometry::None};
}

void DesignCanvas::paintBand(QPainter &p, const BandPlace &place)
{
    const ReportTemplate &t = m_doc.reportTemplate();
    const ReportBand &band = t.bands[place.band];
    p.fillRect(place.caption, QColor(0xc4, 0xd4, 0xe8));
    p.setPen(QColor(0x30, 0x40, 0x60));
    QString caption = DesignFields::bandCaption(band.type);
    if (!band.dataset.isEmpty())
        caption += QStringLiteral("：") + band.dataset;
    p.drawText(place.caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.fillRect(place.area, Qt::white);
    // A light line every five millimetres, the grid objects snap to in between.
    p.setPen(QColor(0xee, 0xee, 0xee));
    // Lines are drawn at every 5 mm strictly inside the area; at 5 px/mm and a 950 px band that is
    // x = 25, 50 … 925 px.
    for (double x = 5; x * m_scale < place.area.width(); x += 5)
        p.drawLine(QPointF(place.area.left() + x * m_scale, place.area.top()),
                   QPointF(place.area.left() + x * m_scale, place.area.bottom()));
    for (double y = 5; y * m_scale < place.area.height(); y += 5)
        p.drawLine(QPointF(place.area.left(), place.area.top() + y * m_scale),
                   QPointF(place.area.right(), place.area.top() + y * m_scale));

    PreparedPage page;
    // The band is handed to the engine as a page of its own, sized in millimetres, so object rects
    // (already in mm relative to the band) need no offset.
    page.size = QSizeF(place.area.width() / m_scale, place.area.height() / m_scale);
    QList<ObjectRef> others;
    for (int i = 0; i < band.objects.size(); ++i) {
        const ObjectRef ref{place.band, i};
        const ReportObjectPtr &o = band.objects[i];
        if (!drawnByEngine(o->kind)) {
            others << ref;
            continue;
        }
        PreparedItem item;
        item.object = o;
        // Uses rectOf so an object being dragged is painted at its preview position.
        item.rect = rectOf(ref);
        if (o->kind == ReportObject::Kind::Text) {
            // The expressions as written: the design shows what prints where.
            const double inner = item.rect.width() - 2 * o->padding;
            // A wrapping text is split to the width inside its padding; a 30 mm cell with 1 mm
            // padding wraps at 28 mm.
            item.lines = o->wrap ? ReportText::wrap(o->font, o->source, inner) : QStringList{o->source};
        } else if (o->kind == ReportObject::Kind::Barcode) {
            // Barcodes get fixed sample data by symbology, so their bars can be drawn with no
            // record.
            item.data = o->symbology == QLatin1String("code128") ? QStringLiteral("LT2403") : QStringLiteral("6901234567892");
        }
        page.items << item;
    }
    p.save();
    p.translate(place.area.topLeft());
    // The painter is moved to the band's corner first. m_scale times 25.4 converts pixels per
    // millimetre to pixels per inch, e.g. 5 gives 127.
    ReportPainter::paintPage(p, page, m_scale * 25.4, m_scale * 25.4);
    p.restore();
    // Kinds this designer does not draw keep a box with their name.
    for (const ObjectRef &ref : others) {
        const QRectF r = objectArea(ref);
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.setBrush(QColor(0xf4, 0xf4, 0xf4));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        p.drawText(r, Qt::AlignCenter, m_doc.object(ref).element);
    }
    // Text objects without a frame still show where their cell is.
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
    for (int i = 0; i < band.objects.size(); ++i) {
        const ReportObject &o = *band.objects[i];
        // Texts and barcodes without all four borders get a dotted outline, drawn last so it sits
        // over the engine's drawing.
        if ((o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Barcode) && o.borders != ReportObject::AllBorders)
            p.drawRect(objectArea({place.band, i}));
    }
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const BandPlace &place : m_places)
        paintBand(p, place);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const ObjectRef &ref : m_doc.selection()) {
        // Skips references the document no longer holds, so a stale selection after an edit does
        // not reach object().
        if (!m_doc.contains(ref))
            continue;
        p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // Lines get no dashed frame, only their two end handles.
        if (!isLine(m_doc.object(ref)))
            p.drawRect(objectArea(ref));
        p.setPen(QColor(0x20, 0x60, 0xd0));
        p.setBrush(QColor(0x20, 0x60, 0xd0));
        for (DesignGeometry::Handle h : handlesOf(ref)) {
            const QPointF c = handlePoint(ref, h);
            p.drawRect(QRectF(c.x() - HandleSize / 2, c.y() - HandleSize / 2, HandleSize, HandleSize));
        }
    }
    // The rubber frame is painted last, over the bands and selection marks.
    paintRubber(p);
}

void DesignCanvas::paintRubber(QPainter &p)
{
    if (m_rubber.isNull())
        return;
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DotLine));
    p.setBrush(QColor(0x20, 0x60, 0xd0, 0x20));
    p.drawRect(m_rubber);
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    m_pressPos = pos;
    // Drops any preview a release did not clear, so rectOf falls back to the document.
    m_preview.clear();
    const auto [handleRef, handle] = handleAt(pos);
    // Handles come before objects, so pressing a handle that overlaps another object resizes the
    // chosen one.
    if (handle != DesignGeometry::None) {
        m_drag = Drag::Resize;
        m_handle = handle;
        m_dragRef = handleRef;
        return;
    }
    const ObjectRef ref = objectAt(pos);
    if (!ref.isValid()) {
        // Pressing empty paper starts a rubber frame and clears the selection; pressing over a
        // band also reports that band, e.g. to show its properties.
        m_drag = Drag::Rubber;
        m_rubber = QRectF(pos, pos);
        m_doc.setSelection({});
        const int band = bandAt(pos);
        if (band >= 0)
            emit bandClicked(band);
        return;
    }
    QList<ObjectRef> selection = m_doc.selection();
    // Ctrl or Shift toggles the object in the selection and starts no drag, so the following moves
    // do nothing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (selection.contains(ref))
            selection.removeAll(ref);
        else
            selection << ref;
        m_doc.setSelection(selection);
        m_drag = Drag::None;
        return;
    }
    // Pressing an object already chosen keeps the whole selection, so all of it moves together.
    if (!selection.contains(ref))
        m_doc.setSelection({ref});
    m_drag = Drag::Move;
    m_dragRef = ref;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_drag == Drag::None) {
        const auto hit = handleAt(pos);
        if (hit.second == DesignGeometry::None)
            setCursor(objectAt(pos).isValid() ? Qt::SizeAllCursor : Qt::ArrowCursor);
        else
            setCursor(Qt::CrossCursor);
        return;
    }
    if (m_drag == Drag::Rubber) {
        m_rubber = QRectF(m_pressPos, pos).normalized();
        update();
        return;
    }
    // The mouse offset since the press, in millimetres. It is always measured from the press point
    // and applied to the document rects, so each move replaces the preview instead of adding to
    // it.
    const QPointF delta = (pos - m_pressPos) / m_scale;
    m_preview.clear();
    if (m_drag == Drag::Move) {
        // The object under the mouse lands on the grid; the others keep their distance to it.
        const QRectF anchor = m_doc.object(m_dragRef).rect;
        // Only the object under the mouse is snapped; every chosen object then moves by that same
        // step. Example: an anchor at (10.3, 4.0) that moved() puts at (12.0, 4.0) gives a step of
        // (1.7, 0) for all.
        const QPointF step = DesignGeometry::moved(anchor, delta, grid()).topLeft() - anchor.topLeft();
        for (const ObjectRef &ref : m_doc.selection())
            m_preview.insert(key(ref), m_doc.object(ref).rect.translated(step));
    } else {
        const ReportObject &o = m_doc.object(m_dragRef);
        // A resize previews only the object whose handle was pressed.
        m_preview.insert(key(m_dragRef), DesignGeometry::resized(o.rect, m_handle, delta, grid(), isLine(o)));
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    // The mode is cleared before the document is changed, so the repaint its signals trigger runs
    // with no drag in progress.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Rubber) {
        QList<ObjectRef> chosen;
        const ReportTemplate &t = m_doc.reportTemplate();
        // All bands are scanned, so one frame can choose objects in several bands. A frame 2 px
        // wide or narrower, such as a plain click, chooses nothing. Each object rect is grown by 1
        // px so a zero-width line can still be touched.
        for (int b = 0; b < t.bands.size(); ++b)
            for (int i = 0; i < t.bands[b].objects.size(); ++i)
                if (m_rubber.width() > 2 && m_rubber.intersects(objectArea({b, i}).normalized().adjusted(-1, -1, 1, 1)))
                    chosen << ObjectRef{b, i};
        m_rubber = QRectF();
        m_doc.setSelection(chosen);
        update();
        return;
    }
    QList<std::pair<ObjectRef, QRectF>> rects;
    // Preview keys are unpacked into references and sorted so setRects gets them in a fixed order
    // regardless of hash order. An empty preview, such as a click with no motion, leaves the
    // document as it was.
    for (auto it = m_preview.cbegin(); it != m_preview.cend(); ++it)
        rects.append({ObjectRef{it.key() / 100000, it.key() % 100000}, it.value()});
    m_preview.clear();
    std::sort(rects.begin(), rects.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (!rects.isEmpty())
        m_doc.setRects(rects, drag == Drag::Move ? QStringLiteral("移动") : QStringLiteral("改变大小"));
    update();
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    QPointF dir;
    switch (event->key()) {
    case Qt::Key_Left:
        dir = {-1, 0};
        break;
    case Qt::Key_Right:
        dir = {1, 0};
        break;
    case Qt::Key_Up:
        dir = {0, -1};
        break;
    case Qt::Key_Down:
        dir = {0, 1};
        break;
    case Qt::Key_Delete:
        m_doc.deleteSelection();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys with nothing chosen do nothing.
    if (m_doc.selection().isEmpty())
        return;
    // Ctrl: a tenth of a millimetre, off the grid, for the fine work.
    const bool fine = event->modifiers() & Qt::ControlModifier;
    // Without Ctrl the step is one grid unit (1 mm), and a move also snaps when the grid is on;
    // with Ctrl it is 0.1 mm and grid 0 turns snapping off.
    const double step = fine ? 0.1 : DesignGeometry::Grid;
    if (event->modifiers() & Qt::ShiftModifier)
        m_doc.resizeSelection(QSizeF(dir.x() * step, dir.y() * step));
    else
        m_doc.moveSelection(dir * step, fine ? 0 : grid());
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // Drops are offered only over a band area or caption, so bandAt in dropEvent normally finds
    // one.
    if (event->mimeData()->hasText() && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    const QPointF pos = event->position();
    const ObjectRef ref = objectAt(pos);
    // A text object under the drop has its source extended; it is chosen first because setSource
    // applies to the selection.
    if (ref.isValid() && m_doc.object(ref).kind == ReportObject::Kind::Text) {
        // Dropped on a text: the field joins what it says.
        m_doc.setSelection({ref});
        m_doc.setSource(m_doc.object(ref).source + text);
    } else {
        const int band = bandAt(pos);
        if (band < 0)
            return;
        // The drop point in millimetres relative to the band, clamped to zero and snapped. The new
        // text is 30 × 5 mm, with the template font and a minimum size of at most 6.
        const QPointF mm = (pos - bandArea(band).topLeft()) / m_scale;
        ReportObject o;
        o.kind = ReportObject::Kind::Text;
        o.font = m_doc.reportTemplate().font;
        o.minSize = qMin(6.0, o.font.size);
        o.rect = QRectF(DesignGeometry::snap(qMax(0.0, mm.x()), grid()), DesignGeometry::snap(qMax(0.0, mm.y()), grid()),
                        30, 5);
        o.source = text;
        // An expression that fails to parse leaves the parsed text empty; the object is still
        // added with its source as typed.
        try {
            o.text = ReportExpr::parseText(text);
        } catch (const ReportError &) {
        }
        m_doc.addObject(band, o);
    }
    event->acceptProposedAction();
}
