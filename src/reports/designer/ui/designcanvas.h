#pragma once

#include "designdocument.h"

#include <QHash>
#include <QWidget>

// The page being designed: its bands in print order, each under a caption strip,
// with their objects drawn by the engine's own painter. Objects are chosen, moved
// and sized with the mouse (Ctrl adds to the choice, a frame drawn on empty paper
// chooses what it touches) and with the arrow keys
// (Shift sizes, Ctrl steps by a tenth of a millimetre off the grid).
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignCanvas(DesignDocument &doc, QWidget *parent = nullptr);

    // Screen pixels per millimetre.
    double scale() const { return m_scale; }
    void setScale(double pixelsPerMm);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    double grid() const { return m_snap ? DesignGeometry::Grid : 0; }

    // Where things are on the canvas, for the mouse and for tests.
    QRectF bandArea(int band) const;
    QRectF objectArea(ObjectRef ref) const;
    QPointF handlePoint(ObjectRef ref, DesignGeometry::Handle handle) const;
    int bandAt(const QPointF &pos) const;

    QSize sizeHint() const override;

signals:
    void bandClicked(int band);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct BandPlace
    {
        int band;
        QRectF caption;
        QRectF area;
    };
    void relayout();
    double contentWidth() const;
    QRectF rectOf(ObjectRef ref) const; // millimetres, with a drag in progress
    QRectF toScreen(int band, const QRectF &mm) const;
    ObjectRef objectAt(const QPointF &pos) const;
    std::pair<ObjectRef, DesignGeometry::Handle> handleAt(const QPointF &pos) const;
    QList<DesignGeometry::Handle> handlesOf(ObjectRef ref) const;
    void paintBand(QPainter &p, const BandPlace &place);
    void paintRubber(QPainter &p);

    DesignDocument &m_doc;
    double m_scale = 5;
    bool m_snap = true;
    QList<BandPlace> m_places;

    enum class Drag { None, Move, Resize, Rubber };
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_rubber; // pixels: the frame drawn round the objects to choose
    DesignGeometry::Handle m_handle = DesignGeometry::None;
    ObjectRef m_dragRef;
    QHash<int, QRectF> m_preview; // band * 100000 + index → rect during a drag
};
