/*
 * Keeps the template being designed, its selection and an undo stack, and turns each edit into one
 * undo step. Every edit copies m_template, changes the copy, and replaces only the objects it
 * touches with fresh copies, so untouched objects stay shared with earlier states. It then hands
 * the copy to commit, which normalises it and pushes a SnapshotCommand. QUndoStack::push calls
 * redo at once, and both redo and undo go through restore, which puts the state in place and emits
 * the signals. Saving writes a temporary file, reads it back with the engine's parser, compares it
 * and only then renames it over the target.
 */
#include "designdocument.h"

#include "reporttemplatewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

// One step of the undo stack: the template and selection before and after it.
// Templates share their unchanged objects, so a step costs little more than the
// objects it changed.
class SnapshotCommand : public QUndoCommand
{
public:
    // Both states are taken by value and moved in; the before state is whatever template and
    // selection the document held when commit ran.
    SnapshotCommand(DesignDocument *doc, const QString &text, ReportTemplate before, QList<ObjectRef> selectionBefore,
                    ReportTemplate after, QList<ObjectRef> selectionAfter)
        : QUndoCommand(text)
        , m_doc(doc)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_selectionBefore(std::move(selectionBefore))
        , m_selectionAfter(std::move(selectionAfter))
    {
    }
    // Undo and redo only hand a stored state to restore, which replaces the whole template, so
    // refs kept outside follow the indices of the restored template.
    void undo() override { m_doc->restore(m_before, m_selectionBefore); }
    void redo() override { m_doc->restore(m_after, m_selectionAfter); }

private:
    // The command is pushed onto the document's own m_undo, which owns and deletes it.
    DesignDocument *m_doc;
    ReportTemplate m_before, m_after;
    QList<ObjectRef> m_selectionBefore, m_selectionAfter;
};

namespace {

// Every kind but Line is sized as a box; a line's rect holds its two end points as top-left and
// bottom-right (see resizeSelection and DesignGeometry::resized).
bool isBox(const ReportObject &o)
{
    return o.kind != ReportObject::Kind::Line;
}

// What the parser would make of the object: padding never more than a quarter of the width.
void normalise(ReportTemplate &t)
{
    for (ReportBand &b : t.bands) {
        for (ReportObjectPtr &p : b.objects) {
            if ((p->kind == ReportObject::Kind::Text || p->kind == ReportObject::Kind::Barcode)
                && p->padding > p->rect.width() / 4) {
                // The object may be shared with states on the undo stack, so it is replaced by a
                // changed copy rather than changed in place; for example, width 20 with padding 8
                // gets padding 5.
                auto copy = std::make_shared<ReportObject>(*p);
                copy->padding = copy->rect.width() / 4;
                p = copy;
            }
        }
    }
}

// Only these five attributes decide whether an object counts as using the default font in
// setDefaultFont.
bool sameFont(const ReportFont &a, const ReportFont &b)
{
    return a.family == b.family && a.size == b.size && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline;
}

} // namespace

DesignDocument::DesignDocument(QObject *parent)
    : QObject(parent)
{
}

void DesignDocument::setTemplate(const ReportTemplate &t, const QString &imageRoot)
{
    // The template is set directly rather than through commit, so it is not normalised, and
    // clearing the stack leaves it clean, so isModified is false until the next edit.
    m_template = t;
    m_imageRoot = imageRoot;
    m_selection.clear();
    m_undo.clear();
    emit changed();
    emit selectionChanged();
}

const ReportObject &DesignDocument::object(ObjectRef ref) const
{
    // The ref must be one that contains accepts; no bounds check is made here.
    return *m_template.bands.at(ref.band).objects.at(ref.index);
}

bool DesignDocument::contains(ObjectRef ref) const
{
    return ref.band >= 0 && ref.band < m_template.bands.size() && ref.index >= 0
        && ref.index < m_template.bands[ref.band].objects.size();
}

void DesignDocument::setSelection(const QList<ObjectRef> &refs)
{
    // Refs that point nowhere and repeats are dropped with the order kept; the first kept ref
    // decides currentBand and anchors align.
    QList<ObjectRef> valid;
    for (const ObjectRef &r : refs)
        if (contains(r) && !valid.contains(r))
            valid << r;
    // An unchanged selection emits nothing, so clicking what is already selected redraws nothing.
    if (valid == m_selection)
        return;
    m_selection = valid;
    emit selectionChanged();
}

int DesignDocument::currentBand(int fallback) const
{
    return m_selection.isEmpty() ? fallback : m_selection.first().band;
}

ReportObject &DesignDocument::editable(ReportTemplate &t, ObjectRef ref) const
{
    // Replaces the object at ref in t by a fresh copy and returns that copy, so a change reaches
    // only t and never m_template or the undo steps that share the old object.
    ReportObjectPtr &p = t.bands[ref.band].objects[ref.index];
    auto copy = std::make_shared<ReportObject>(*p);
    p = copy;
    return *copy;
}

void DesignDocument::commit(const QString &text, const ReportTemplate &after, const QList<ObjectRef> &selectionAfter)
{
    ReportTemplate normalised = after;
    normalise(normalised);
    // The before state is always the current one; the push makes the stack call redo, which goes
    // through restore to make the normalised state current and emit changed.
    m_undo.push(new SnapshotCommand(this, text, m_template, m_selection, normalised, selectionAfter));
}

void DesignDocument::restore(const ReportTemplate &t, const QList<ObjectRef> &selection)
{
    m_template = t;
    const bool selectionMoved = selection != m_selection;
    m_selection = selection;
    emit changed();
    if (selectionMoved)
        emit selectionChanged();
}

void DesignDocument::moveSelection(const QPointF &delta, double grid)
{
    if (m_selection.isEmpty())
        return;
    QList<std::pair<ObjectRef, QRectF>> rects;
    // Each top-left is moved by delta and then snapped on its own, so objects that start off the
    // grid can shift by different amounts.
    for (const ObjectRef &r : m_selection)
        rects.append({r, DesignGeometry::moved(object(r).rect, delta, grid)});
    setRects(rects, QStringLiteral("移动"));
}

void DesignDocument::resizeSelection(const QSizeF &delta)
{
    if (m_selection.isEmpty())
        return;
    QList<std::pair<ObjectRef, QRectF>> rects;
    for (const ObjectRef &r : m_selection) {
        const ReportObject &o = object(r);
        QRectF rect = o.rect;
        // A box keeps its top-left and never gets narrower or lower than MinSize; a line's end
        // point moves freely, so its rect may end with zero or negative width or height.
        if (isBox(o)) {
            rect.setWidth(qMax(DesignGeometry::MinSize, rect.width() + delta.width()));
            rect.setHeight(qMax(DesignGeometry::MinSize, rect.height() + delta.height()));
        } else {
            rect.setBottomRight(rect.bottomRight() + QPointF(delta.width(), delta.height()));
        }
        rects.append({r, rect});
    }
    setRects(rects, QStringLiteral("改变大小"));
}

void DesignDocument::setRects(const QList<std::pair<ObjectRef, QRectF>> &rects, const QString &text)
{
    ReportTemplate t = m_template;
    bool any = false;
    for (const auto &[ref, rect] : rects) {
        // Refs outside the template and unchanged rects are skipped; when nothing is left no step
        // is pushed, so a click without a drag leaves the stack alone.
        if (!contains(ref) || object(ref).rect == rect)
            continue;
        editable(t, ref).rect = rect;
        any = true;
    }
    if (any)
        commit(text, t, m_selection);
}

void DesignDocument::align(DesignGeometry::Align how)
{
    QList<QRectF> rects;
    for (const ObjectRef &r : m_selection)
        rects << object(r).rect;
    // The result comes back in the order given, so out[i] belongs to m_selection[i]; with fewer
    // than two rects nothing moves and setRects pushes nothing.
    const QList<QRectF> out = DesignGeometry::align(rects, how);
    QList<std::pair<ObjectRef, QRectF>> changes;
    for (int i = 0; i < out.size(); ++i)
        changes.append({m_selection[i], out[i]});
    setRects(changes, QStringLiteral("对齐"));
}

void DesignDocument::distribute(Qt::Orientation orientation)
{
    QList<QRectF> rects;
    for (const ObjectRef &r : m_selection)
        rects << object(r).rect;
    // Fewer than three rects come back unchanged, so setRects pushes no step.
    const QList<QRectF> out = DesignGeometry::distribute(rects, orientation);
    QList<std::pair<ObjectRef, QRectF>> changes;
    for (int i = 0; i < out.size(); ++i)
        changes.append({m_selection[i], out[i]});
    setRects(changes, QStringLiteral("等距分布"));
}

void DesignDocument::changeSelection(const QString &text, const std::function<void(ReportObject &)> &change)
{
    if (m_selection.isEmpty())
        return;
    // Every selected object is copied before the callback runs, so a step is pushed whenever
    // anything is selected, even if the callback changes nothing.
    ReportTemplate t = m_template;
    for (const ObjectRef &r : m_selection)
        change(editable(t, r));
    commit(text, t, m_selection);
}

void DesignDocument::setSource(const QString &source)
{
    changeSelection(QStringLiteral("修改内容"), [&source](ReportObject &o) {
        if (o.kind != ReportObject::Kind::Text && o.kind != ReportObject::Kind::Barcode)
            return;
        o.source = source;
        try {
            // A source that does not parse keeps its text as written with an empty parsed text;
            // the error is caught so that the edit still becomes a step.
            o.text = ReportExpr::parseText(source);
        } catch (const ReportError &) {
            o.text.clear();
        }
    });
}

ObjectRef DesignDocument::addObject(int band, const ReportObject &object)
{
    // A band outside the template gives an invalid ObjectRef and no step.
    if (band < 0 || band >= m_template.bands.size())
        return {};
    ReportTemplate t = m_template;
    t.bands[band].objects << std::make_shared<ReportObject>(object);
    // The new object goes to the end of its band, the place reorderSelection uses for Front, and
    // becomes the only selection.
    const ObjectRef ref{band, int(t.bands[band].objects.size()) - 1};
    commit(QStringLiteral("插入对象"), t, {ref});
    return ref;
}

void DesignDocument::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    ReportTemplate t = m_template;
    QList<ObjectRef> refs = m_selection;
    // From the back, so that the places of the others still hold.
    std::sort(refs.begin(), refs.end(), std::greater<>());
    for (const ObjectRef &r : refs)
        t.bands[r.band].objects.removeAt(r.index);
    // The step leaves nothing selected; undo brings back both the objects and the old selection.
    commit(QStringLiteral("删除"), t, {});
}

void DesignDocument::reorderSelection(Order order)
{
    if (m_selection.isEmpty())
        return;
    ReportTemplate t = m_template;
    QList<ObjectRef> selection;
    // In each band the selected objects keep their present order and go after the rest (Front) or
    // before it (Back). For example, A B C D with B and D selected and Front gives A C B D, with
    // the selection at indices 2 and 3.
    for (int b = 0; b < t.bands.size(); ++b) {
        QList<ReportObjectPtr> chosen, rest;
        const QList<ReportObjectPtr> &objects = m_template.bands[b].objects;
        for (int i = 0; i < objects.size(); ++i)
            (m_selection.contains(ObjectRef{b, i}) ? chosen : rest) << objects[i];
        if (chosen.isEmpty())
            continue;
        const int first = order == Order::Front ? int(rest.size()) : 0;
        t.bands[b].objects = order == Order::Front ? rest + chosen : chosen + rest;
        for (int i = 0; i < chosen.size(); ++i)
            selection << ObjectRef{b, first + i};
    }
    commit(order == Order::Front ? QStringLiteral("移到最前") : QStringLiteral("移到最后"), t, selection);
}

QByteArray DesignDocument::copySelection() const
{
    if (m_selection.isEmpty())
        return {};
    // The clipboard is a one-band template carrying this template's page and default font.
    ReportTemplate clip;
    clip.page = m_template.page;
    clip.font = m_template.font;
    ReportBand band;
    band.type = ReportBand::Type::Title;
    band.height = 1;
    QList<ObjectRef> refs = m_selection;
    // Sorted by band, then by index, so the pasted objects keep their stacking order.
    std::sort(refs.begin(), refs.end());
    for (const ObjectRef &r : refs) {
        band.objects << m_template.bands[r.band].objects[r.index];
        // The band's height becomes the lowest bottom edge among the copied objects, and at least
        // 1.
        band.height = qMax(band.height, object(r).rect.bottom());
    }
    clip.bands << band;
    return ReportTemplateWriter::write(clip);
}

bool DesignDocument::paste(const QByteArray &xml, int band, QString *error)
{
    if (band < 0 || band >= m_template.bands.size()) {
        if (error)
            *error = QStringLiteral("报表中没有可以粘贴的区域。");
        return false;
    }
    ReportTemplate clip;
    try {
        // The clipboard goes through the engine's parser, and objects from every band of the clip
        // are gathered into one list.
        clip = ReportTemplate::parse(xml, m_imageRoot);
    } catch (const ReportError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    QList<ReportObjectPtr> objects;
    for (const ReportBand &b : clip.bands)
        objects += b.objects;
    if (objects.isEmpty()) {
        if (error)
            *error = QStringLiteral("剪贴板中没有报表对象。");
        return false;
    }
    // A copy pasted where it came from would hide under its original: set it off a little.
    const QList<ReportObjectPtr> &target = m_template.bands[band].objects;
    // If any pasted object has exactly the rect of an object already in the target band, every
    // pasted object moves two grid steps right and down, so their layout stays together.
    const bool covers = std::any_of(objects.begin(), objects.end(), [&target](const ReportObjectPtr &o) {
        return std::any_of(target.begin(), target.end(), [&o](const ReportObjectPtr &p) { return p->rect == o->rect; });
    });
    ReportTemplate t = m_template;
    QList<ObjectRef> selection;
    for (const ReportObjectPtr &o : objects) {
        auto copy = std::make_shared<ReportObject>(*o);
        if (covers)
            copy->rect.translate(2 * DesignGeometry::Grid, 2 * DesignGeometry::Grid);
        t.bands[band].objects << copy;
        selection << ObjectRef{band, int(t.bands[band].objects.size()) - 1};
    }
    commit(QStringLiteral("粘贴"), t, selection);
    return true;
}

void DesignDocument::setTitle(const QString &title)
{
    // An unchanged title pushes no step.
    if (title == m_template.title)
        return;
    ReportTemplate t = m_template;
    t.title = title;
    commit(QStringLiteral("修改报表标题"), t, m_selection);
}

void DesignDocument::setPage(const ReportPage &page)
{
    ReportTemplate t = m_template;
    t.page = page;
    commit(QStringLiteral("修改纸张"), t, m_selection);
}

void DesignDocument::setDefaultFont(const ReportFont &font)
{
    ReportTemplate t = m_template;
    for (ReportBand &b : t.bands) {
        for (int i = 0; i < b.objects.size(); ++i) {
            // Objects whose font matches the old default take the new one, and objects with a font
            // of their own keep it; for example, with a default of 9pt, 9pt text moves to the new
            // size and a 12pt title stays.
            if (!sameFont(b.objects[i]->font, t.font))
                continue;
            auto copy = std::make_shared<ReportObject>(*b.objects[i]);
            copy->font = font;
            b.objects[i] = copy;
        }
    }
    t.font = font;
    commit(QStringLiteral("修改默认字体"), t, m_selection);
}

void DesignDocument::changeBand(int band, const QString &text, const std::function<void(ReportBand &)> &change)
{
    if (band < 0 || band >= m_template.bands.size())
        return;
    ReportTemplate t = m_template;
    // The band is a copy, but its objects are still shared pointers, so a callback that changes
    // objects must replace them, as editable does.
    change(t.bands[band]);
    commit(text, t, m_selection);
}

int DesignDocument::addBand(ReportBand::Type type)
{
    // A type already present gives -1 and no step, so each type appears at most once.
    if (m_template.band(type))
        return -1;
    ReportTemplate t = m_template;
    ReportBand b;
    b.type = type;
    b.height = 10;
    b.dataset = ReportBand::defaultDataset(type);
    int at = 0;
    // The new band goes before the first band whose type compares greater, so bands kept in type
    // order stay in order; the selection is cleared because later bands move up one index.
    while (at < t.bands.size() && t.bands[at].type < type)
        ++at;
    t.bands.insert(at, b);
    commit(QStringLiteral("增加区域"), t, {});
    return at;
}

void DesignDocument::removeBand(int band)
{
    if (band < 0 || band >= m_template.bands.size())
        return;
    ReportTemplate t = m_template;
    t.bands.removeAt(band);
    // The selection is cleared because refs into this band and later bands would point elsewhere.
    commit(QStringLiteral("删除区域"), t, {});
}

bool DesignDocument::save(const QString &fileName, QString *error)
{
    if (!saveTemplate(m_template, fileName, m_imageRoot, error))
        return false;
    // The stack is marked clean only after a written and verified file, so isModified turns false
    // only on success.
    m_undo.setClean();
    return true;
}

ReportTemplate DesignDocument::checked() const
{
    // A round trip through the writer and parser, so this throws whatever the parser throws.
    return ReportTemplate::parse(ReportTemplateWriter::write(m_template), m_imageRoot);
}

bool DesignDocument::saveTemplate(const ReportTemplate &t, const QString &fileName, const QString &imageRoot,
                                  QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("无法建立文件夹 %1").arg(info.absolutePath()));
    // The hidden temporary file sits in the target's own folder, so the final rename does not
    // cross file systems.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("-XXXXXX.xml"));
    if (!temp.open())
        return fail(QStringLiteral("无法写入 %1：%2").arg(info.absolutePath(), temp.errorString()));
    const QByteArray xml = ReportTemplateWriter::write(t);
    if (temp.write(xml) != xml.size() || !temp.flush())
        return fail(QStringLiteral("无法写入 %1：%2").arg(temp.fileName(), temp.errorString()));
    temp.close();
    // QTemporaryFile creates its file readable by the owner only, so the final file is given group
    // and other read access here.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // What the printing will read: the file itself, through the engine's parser.
    try {
        const ReportTemplate back = ReportTemplate::load(temp.fileName(), imageRoot);
        QString difference;
        // Parsing alone is not enough: the read-back must be equivalent to t. On any difference
        // the reason is returned and the target is left untouched.
        if (!ReportTemplateWriter::equivalent(t, back, &difference))
            return fail(QStringLiteral("模版写出后与设计不一致（%1）").arg(difference));
    } catch (const ReportError &e) {
        return fail(e.message());
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return fail(QStringLiteral("无法替换 %1").arg(info.absoluteFilePath()));
    // Auto-remove is turned off only after the rename succeeds; on every earlier return the
    // destructor deletes the temporary file.
    temp.setAutoRemove(false);
    return true;
}

bool DesignDocument::restoreDefault(const QString &deliveredFile, const QString &fileName, QString *error)
{
    // The delivered file is copied byte for byte, without parsing, through the same hidden
    // temporary file and rename that saveTemplate uses.
    QFile delivered(deliveredFile);
    if (!delivered.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("找不到默认模版 %1").arg(deliveredFile);
        return false;
    }
    const QByteArray xml = delivered.readAll();
    const QFileInfo info(fileName);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("-XXXXXX.xml"));
    if (!QDir().mkpath(info.absolutePath()) || !temp.open() || temp.write(xml) != xml.size() || !temp.flush()) {
        if (error)
            *error = QStringLiteral("无法写入 %1：%2").arg(fileName, temp.errorString());
        return false;
    }
    temp.close();
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        if (error)
            *error = QStringLiteral("无法替换 %1").arg(info.absoluteFilePath());
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}
