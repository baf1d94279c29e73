#pragma once

#include "designgeometry.h"
#include "reporttemplate.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

// Where an object sits in the template being designed: its band's place in
// ReportTemplate::bands and its own place among the band's objects.
struct ObjectRef
{
    int band = -1;
    int index = -1;
    bool isValid() const { return band >= 0 && index >= 0; }
    friend bool operator==(const ObjectRef &, const ObjectRef &) = default;
    friend auto operator<=>(const ObjectRef &, const ObjectRef &) = default;
};

// The template being designed: the engine's own model, a selection, and every change
// as one step of an undo stack. Windows only call these edits and redraw on changed().
class DesignDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignDocument(QObject *parent = nullptr);

    // A fresh start: the undo stack is emptied and the template counts as saved.
    void setTemplate(const ReportTemplate &t, const QString &imageRoot);
    const ReportTemplate &reportTemplate() const { return m_template; }
    const QString &imageRoot() const { return m_imageRoot; }
    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    const ReportObject &object(ObjectRef ref) const;
    bool contains(ObjectRef ref) const;

    const QList<ObjectRef> &selection() const { return m_selection; }
    void setSelection(const QList<ObjectRef> &refs);
    // The band new objects go to: that of the first selected object, else `fallback`.
    int currentBand(int fallback = 0) const;

    // ---- edits, each one undo step
    void moveSelection(const QPointF &delta, double grid);
    void resizeSelection(const QSizeF &delta);
    // New places of objects (a drag with the mouse, align, distribute).
    void setRects(const QList<std::pair<ObjectRef, QRectF>> &rects, const QString &text);
    void align(DesignGeometry::Align how);
    void distribute(Qt::Orientation orientation);
    // Any change of the selected objects' properties.
    void changeSelection(const QString &text, const std::function<void(ReportObject &)> &change);
    // The content of a text or barcode; an expression the engine cannot read is kept
    // as written and refused when the template is saved.
    void setSource(const QString &source);
    ObjectRef addObject(int band, const ReportObject &object);
    void deleteSelection();
    enum class Order { Front, Back };
    void reorderSelection(Order order);

    // The selection as a template of its own (XML), and objects pasted from one.
    QByteArray copySelection() const;
    // False with the reason when `xml` holds no objects the engine reads.
    bool paste(const QByteArray &xml, int band, QString *error = nullptr);

    void setTitle(const QString &title);
    void setPage(const ReportPage &page);
    // Objects that printed in the old default font follow it to the new one.
    void setDefaultFont(const ReportFont &font);
    void changeBand(int band, const QString &text, const std::function<void(ReportBand &)> &change);
    // A band of a type the template lacks; its place among the others follows the print order.
    int addBand(ReportBand::Type type);
    void removeBand(int band);

    // Writes the template where the engine finds it: to a temporary file beside
    // `fileName`, read back by the engine's own parser, then renamed over the old
    // file. A template the engine cannot read is refused with the reason, and the
    // old file stays as it was.
    bool save(const QString &fileName, QString *error);
    // The template as the engine reads it back from what save would write; throws
    // ReportError with the reason when it cannot. Preview shows this.
    ReportTemplate checked() const;
    static bool saveTemplate(const ReportTemplate &t, const QString &fileName, const QString &imageRoot,
                             QString *error);
    // The delivered template copied over `fileName` (through a temporary file as well).
    static bool restoreDefault(const QString &deliveredFile, const QString &fileName, QString *error);

signals:
    void changed();
    void selectionChanged();

private:
    friend class SnapshotCommand;
    void commit(const QString &text, const ReportTemplate &after, const QList<ObjectRef> &selectionAfter);
    void restore(const ReportTemplate &t, const QList<ObjectRef> &selection);
    ReportObject &editable(ReportTemplate &t, ObjectRef ref) const;

    ReportTemplate m_template;
    QString m_imageRoot;
    QList<ObjectRef> m_selection;
    QUndoStack m_undo;
};
