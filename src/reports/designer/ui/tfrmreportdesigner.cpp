/*
 * The report designer window: it loads one report template into a DesignDocument and builds a
 * toolbar, band list, field tree, canvas and property panel that all work on that document, so
 * every edit lands on its undo stack. The window title follows the stack's clean state, and the
 * band list is rebuilt on each document change. m_band holds the band last picked in the list or
 * on the canvas and is where inserts and pastes go; it is reset to -1 whenever band indices may no
 * longer match. Closing goes through reject and mayClose, which offer to save unsaved changes.
 */
#include "tfrmreportdesigner.h"

#include "designcanvas.h"
#include "designfields.h"
#include "designproperties.h"
#include "lterror.h"
#include "userdialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Private clipboard format for copied objects; copy also puts the same XML on the clipboard as
// plain text, and paste prefers this format and falls back to the text.
const QString ClipboardType = QStringLiteral("application/x-ltsale-report-objects");

} // namespace

TfrmReportDesigner::TfrmReportDesigner(const DesignContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Must run before buildUi: the canvas, property panel and the first fillBands all read the
    // template that load puts into m_doc.
    load();
    buildUi();
    updateTitle();
    // Adds or drops the " *" in the title whenever the undo stack reaches or leaves its saved
    // state.
    connect(m_doc.undoStack(), &QUndoStack::cleanChanged, this, &TfrmReportDesigner::updateTitle);
    connect(&m_doc, &DesignDocument::changed, this, &TfrmReportDesigner::fillBands);
    resize(1280, 760);
}

// A template that fails to load is reported, and an empty template is put in its place so the
// designer still opens; m_loaded records which case happened.
void TfrmReportDesigner::load()
{
    try {
        m_doc.setTemplate(ReportTemplate::load(m_context.fileName, m_context.imageRoot), m_context.imageRoot);
        m_loaded = true;
    } catch (const LtError &e) {
        ShowError(QStringLiteral("报表模版无法打开：") + e.message());
        m_doc.setTemplate(ReportTemplate(), m_context.imageRoot);
        m_loaded = false;
    }
}

// Looks up an action registered under its object name; an unknown name gives a null pointer.
QAction *TfrmReportDesigner::action(const QString &objectName) const
{
    return m_actions.value(objectName);
}

void TfrmReportDesigner::buildUi()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbDesign"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildActions(bar);

    m_canvas = new DesignCanvas(m_doc, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    // Not resizable, so the canvas keeps its own size and the scroll area scrolls it.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lvBands = new QListWidget(this);
    lvBands->setObjectName(QStringLiteral("lvBands"));
    auto *addBand = new QToolButton(this);
    addBand->setObjectName(QStringLiteral("btnAddBand"));
    addBand->setText(QStringLiteral("增加区域"));
    addBand->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(addBand);
    for (ReportBand::Type type : DesignFields::bandTypes()) {
        bandMenu->addAction(DesignFields::bandCaption(type), this, [this, type] {
            // A negative result is reported as the report already holding a band of this type.
            const int band = m_doc.addBand(type);
            if (band < 0)
                ShowWarning(QStringLiteral("报表中已经有“%1”了。").arg(DesignFields::bandCaption(type)));
        });
    }
    addBand->setMenu(bandMenu);
    auto *removeBand = new QPushButton(QStringLiteral("删除区域"), this);
    removeBand->setObjectName(QStringLiteral("btnRemoveBand"));
    connect(removeBand, &QPushButton::clicked, this, [this] {
        // With no band chosen there is nothing to remove.
        if (m_band < 0)
            return;
        const ReportBand &b = m_doc.reportTemplate().bands[m_band];
        // Confirmation is asked only when the band still holds objects, and it states how many
        // will go with it.
        if (!b.objects.isEmpty()
            && !AskYesNo(QStringLiteral("删除“%1”将同时删除其中的 %2 个对象，是否继续？")
                             .arg(DesignFields::bandCaption(b.type))
                             .arg(b.objects.size())))
            return;
        m_doc.removeBand(m_band);
        // The removed index no longer names this band, so the choice and the panel go back to the
        // report itself.
        m_band = -1;
        m_properties->showBand(-1);
    });
    connect(lvBands, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The item data is the band's index in the template's band list, set by fillBands; the
        // selection is cleared so the panel shows the band rather than an object.
        m_band = item->data(Qt::UserRole).toInt();
        m_doc.setSelection({});
        m_properties->showBand(m_band);
    });

    tvFields = new QTreeWidget(this);
    tvFields->setObjectName(QStringLiteral("tvFields"));
    tvFields->setHeaderLabels({QStringLiteral("字段和变量"), QStringLiteral("说明")});
    tvFields->setDragEnabled(true);
    tvFields->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tvFields->setToolTip(QStringLiteral("双击或拖到报表上：放进选中的文字，或在区域中新建一个文字"));
    connect(tvFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Dataset and category rows carry no text, so double-clicking them does nothing.
        const QString text = item->data(0, Qt::UserRole).toString();
        if (!text.isEmpty())
            dropField(text);
    });

    m_properties = new DesignProperties(m_doc, this);
    auto *propertyScroll = new QScrollArea(this);
    propertyScroll->setWidget(m_properties);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setMinimumWidth(m_properties->minimumSizeHint().width() + 24);
    propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Unlike a click in the band list, a band click on the canvas leaves the object selection as
    // it is.
    connect(m_canvas, &DesignCanvas::bandClicked, this, [this](int band) {
        m_band = band;
        m_properties->showBand(band);
    });

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lvBands, 1);
    auto *bandButtons = new QHBoxLayout;
    bandButtons->addWidget(addBand);
    bandButtons->addWidget(removeBand);
    leftLayout->addLayout(bandButtons);
    leftLayout->addWidget(tvFields, 2);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(scroll);
    split->addWidget(propertyScroll);
    // Only the canvas column takes extra width when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 500, 380});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    // Both lists are filled only after all widgets exist; later refills of the band list come from
    // the document's changed signal.
    fillBands();
    fillFields();
}

void TfrmReportDesigner::buildActions(QToolBar *bar)
{
    // Registers each action under its name for action(); a window-wide shortcut context lets the
    // key work while focus is in any child widget of this window.
    auto add = [this, bar](const char *name, const QString &text, auto slot, const QKeySequence &key = {}) {
        auto *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        m_actions.insert(QLatin1String(name), a);
        return a;
    };
    add("actSave", QStringLiteral("保存"), [this] { save(); }, QKeySequence::Save);
    add("actPreview", QStringLiteral("预览"), [this] { preview(); }, QKeySequence(Qt::Key_F5));
    // Restore is enabled only if a delivered file is named and exists when the toolbar is built;
    // this is not checked again later.
    add("actRestore", QStringLiteral("恢复默认模板"), [this] { restoreDefault(); })
        ->setEnabled(!m_context.deliveredFile.isEmpty() && QFileInfo::exists(m_context.deliveredFile));
    bar->addSeparator();
    // Undo and redo actions made by the stack enable and disable themselves and follow the stack's
    // state; they go into the same name map as the rest.
    QAction *undo = m_doc.undoStack()->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    bar->addAction(undo);
    m_actions.insert(undo->objectName(), undo);
    QAction *redo = m_doc.undoStack()->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(redo);
    m_actions.insert(redo->objectName(), redo);
    add("actCopy", QStringLiteral("复制"), [this] { copy(); }, QKeySequence::Copy);
    add("actPaste", QStringLiteral("粘贴"), [this] { paste(); }, QKeySequence::Paste);
    add("actDelete", QStringLiteral("删除"), [this] { m_doc.deleteSelection(); });
    bar->addSeparator();

    auto *insert = new QToolButton(bar);
    insert->setText(QStringLiteral("插入"));
    insert->setPopupMode(QToolButton::InstantPopup);
    auto *insertMenu = new QMenu(insert);
    const std::pair<const char *, std::pair<QString, ReportObject::Kind>> kinds[] = {
        {"actAddText", {QStringLiteral("文字"), ReportObject::Kind::Text}},
        {"actAddLine", {QStringLiteral("直线"), ReportObject::Kind::Line}},
        {"actAddRect", {QStringLiteral("矩形"), ReportObject::Kind::Rect}},
        {"actAddImage", {QStringLiteral("图片"), ReportObject::Kind::Image}},
        {"actAddBarcode", {QStringLiteral("条码"), ReportObject::Kind::Barcode}},
    };
    for (const auto &[name, entry] : kinds) {
        const ReportObject::Kind kind = entry.second;
        // Each menu entry captures its own kind by value.
        QAction *a = insertMenu->addAction(entry.first, this, [this, kind] { insertObject(kind); });
        a->setObjectName(QLatin1String(name));
        m_actions.insert(a->objectName(), a);
    }
    insert->setMenu(insertMenu);
    bar->addWidget(insert);

    auto *arrange = new QToolButton(bar);
    arrange->setText(QStringLiteral("对齐"));
    arrange->setPopupMode(QToolButton::InstantPopup);
    auto *arrangeMenu = new QMenu(arrange);
    using A = DesignGeometry::Align;
    const std::pair<const char *, std::pair<QString, A>> aligns[] = {
        {"actAlignLeft", {QStringLiteral("左对齐"), A::Left}},
        {"actAlignHCenter", {QStringLiteral("水平居中"), A::HCenter}},
        {"actAlignRight", {QStringLiteral("右对齐"), A::Right}},
        {"actAlignTop", {QStringLiteral("顶端对齐"), A::Top}},
        {"actAlignVCenter", {QStringLiteral("垂直居中"), A::VCenter}},
        {"actAlignBottom", {QStringLiteral("底端对齐"), A::Bottom}},
        {"actSameWidth", {QStringLiteral("同宽"), A::SameWidth}},
        {"actSameHeight", {QStringLiteral("同高"), A::SameHeight}},
    };
    // Alignment works on the document's current selection; the entries are registered by name like
    // the toolbar actions.
    for (const auto &[name, entry] : aligns) {
        const A how = entry.second;
        QAction *a = arrangeMenu->addAction(entry.first, this, [this, how] { m_doc.align(how); });
        a->setObjectName(QLatin1String(name));
        m_actions.insert(a->objectName(), a);
    }
    arrangeMenu->addSeparator();
    QAction *h = arrangeMenu->addAction(QStringLiteral("水平等距分布"), this, [this] { m_doc.distribute(Qt::Horizontal); });
    h->setObjectName(QStringLiteral("actDistributeH"));
    QAction *v = arrangeMenu->addAction(QStringLiteral("垂直等距分布"), this, [this] { m_doc.distribute(Qt::Vertical); });
    v->setObjectName(QStringLiteral("actDistributeV"));
    arrangeMenu->addSeparator();
    QAction *front = arrangeMenu->addAction(QStringLiteral("移到最前"), this,
                                            [this] { m_doc.reorderSelection(DesignDocument::Order::Front); });
    front->setObjectName(QStringLiteral("actToFront"));
    QAction *back = arrangeMenu->addAction(QStringLiteral("移到最后"), this,
                                           [this] { m_doc.reorderSelection(DesignDocument::Order::Back); });
    back->setObjectName(QStringLiteral("actToBack"));
    // The distribute and reorder actions are added to the name map only after all four exist.
    for (QAction *a : {h, v, front, back})
        m_actions.insert(a->objectName(), a);
    arrange->setMenu(arrangeMenu);
    bar->addWidget(arrange);
    bar->addSeparator();

    // The slot takes the checked state that triggered passes for a checkable action.
    QAction *snap = add("actSnap", QStringLiteral("对齐网格"), [this](bool on) { m_canvas->setSnapToGrid(on); });
    snap->setCheckable(true);
    snap->setChecked(true);
    // Zoom steps by a factor of 1.25 each way: 1.0 goes to 1.25 and then to 1.5625, and zoom out
    // divides back by the same factor.
    add("actZoomIn", QStringLiteral("放大"), [this] { m_canvas->setScale(m_canvas->scale() * 1.25); }, QKeySequence::ZoomIn);
    add("actZoomOut", QStringLiteral("缩小"), [this] { m_canvas->setScale(m_canvas->scale() / 1.25); }, QKeySequence::ZoomOut);
    bar->addSeparator();
    add("actClose", QStringLiteral("关闭"), [this] { close(); });
}

// Bands are listed in the order of bandTypes, not their order in the template, and each row keeps
// the template index. For example, template bands [Detail, Title] with Title first in bandTypes
// give a Title row holding 1 above a Detail row holding 0.
void TfrmReportDesigner::fillBands()
{
    // The document can signal a change before buildUi has made the list.
    if (!lvBands)
        return;
    const ReportTemplate &t = m_doc.reportTemplate();
    lvBands->clear();
    for (ReportBand::Type type : DesignFields::bandTypes()) {
        for (int i = 0; i < t.bands.size(); ++i) {
            const ReportBand &b = t.bands[i];
            if (b.type != type)
                continue;
            auto *item = new QListWidgetItem(
                QStringLiteral("%1（%2 毫米，%3 个对象）").arg(DesignFields::bandCaption(type)).arg(b.height).arg(b.objects.size()),
                lvBands);
            item->setData(Qt::UserRole, i);
            // Keeps the chosen band highlighted after each rebuild.
            if (i == m_band)
                lvBands->setCurrentItem(item);
        }
    }
}

// Fills the tree with datasets and their fields, then variables grouped by category, then built-in
// names; each leaf stores the text that a double-click or drop puts into a report object.
void TfrmReportDesigner::fillFields()
{
    tvFields->clear();
    for (const DesignFields::Dataset &set : DesignFields::datasets(m_context.datasets)) {
        auto *top = new QTreeWidgetItem(tvFields, {set.name, QStringLiteral("数据集")});
        for (const DesignFields::Field &f : set.fields) {
            auto *item = new QTreeWidgetItem(top, {f.name, f.alias});
            item->setData(0, Qt::UserRole, DesignFields::fieldText(set.name, f.name));
        }
    }
    QHash<QString, QTreeWidgetItem *> categories;
    for (const ReportVariable &v : m_context.variables) {
        const QString category = v.category.trimmed();
        // A reference into the hash, so a newly created category row is stored for later
        // variables; trimming puts " Sales" and "Sales" under one row.
        QTreeWidgetItem *&top = categories[category];
        if (!top)
            top = new QTreeWidgetItem(tvFields, {category, QStringLiteral("变量")});
        auto *item = new QTreeWidgetItem(top, {v.name, v.value.toString()});
        item->setData(0, Qt::UserRole, DesignFields::variableText(v.name));
    }
    auto *builtIn = new QTreeWidgetItem(tvFields, {QStringLiteral("系统变量"), QStringLiteral("页码、日期等")});
    static const QStringList notes = {QStringLiteral("页码"), QStringLiteral("总页数"), QStringLiteral("明细行号"),
                                      QStringLiteral("今天"), QStringLiteral("现在时刻"), QStringLiteral("现在的日期和时间")};
    for (int i = 0; i < DesignFields::builtInNames().size(); ++i) {
        const QString &name = DesignFields::builtInNames()[i];
        // Notes are matched to built-in names by position; a name past the end of the notes list
        // gets no note.
        auto *item = new QTreeWidgetItem(builtIn, {name, notes.value(i)});
        item->setData(0, Qt::UserRole, DesignFields::variableText(name));
    }
    // Opens only the top-level groups.
    tvFields->expandToDepth(0);
}

void TfrmReportDesigner::updateTitle()
{
    // Falls back to the file's base name when the template has no title, e.g. "invoice" for
    // invoice.xml.
    const QString title = m_doc.reportTemplate().title.isEmpty() ? QFileInfo(m_context.fileName).completeBaseName()
                                                                 : m_doc.reportTemplate().title;
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(title, m_doc.isModified() ? QStringLiteral(" *") : QString()));
}

// Returns whether the file was written; mayClose relies on this to keep the window open after a
// failed save.
bool TfrmReportDesigner::save()
{
    QString error;
    if (!m_doc.save(m_context.fileName, &error)) {
        ShowError(QStringLiteral("报表模版没有保存，原来的模版文件保持不变。原因：") + error);
        return false;
    }
    updateTitle();
    return true;
}

void TfrmReportDesigner::preview()
{
    // Without a preview callback in the context, preview does nothing.
    if (!m_context.preview)
        return;
    try {
        // What would be saved, read back by the engine: the preview shows what will print.
        m_context.preview(m_doc.checked(), this);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("预览失败：") + e.message());
    }
}

// Asks first, has DesignDocument::restoreDefault replace the template file with the delivered one,
// then reloads it and resets the band choice, the panel, the band list and the title.
void TfrmReportDesigner::restoreDefault()
{
    if (m_context.deliveredFile.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("恢复默认模板将放弃对“%1”所做的全部修改，是否继续？")
                      .arg(QFileInfo(m_context.fileName).fileName())))
        return;
    QString error;
    if (!DesignDocument::restoreDefault(m_context.deliveredFile, m_context.fileName, &error)) {
        ShowError(QStringLiteral("恢复默认模板失败：") + error);
        return;
    }
    // Cleared before load so the rebuilt band list does not highlight an index from the old
    // template.
    m_band = -1;
    load();
    m_properties->showBand(-1);
    fillBands();
    updateTitle();
}

void TfrmReportDesigner::insertObject(ReportObject::Kind kind)
{
    const ReportTemplate &t = m_doc.reportTemplate();
    // Target band: the document's current band when it is valid, else the first Detail band, else
    // band 0; with no bands at all nothing is inserted.
    int band = m_doc.currentBand(m_band);
    if (band < 0 || band >= t.bands.size()) {
        band = -1;
        // The band < 0 condition stops the loop at the first Detail band found.
        for (int i = 0; i < t.bands.size() && band < 0; ++i)
            if (t.bands[i].type == ReportBand::Type::Detail)
                band = i;
        if (band < 0 && !t.bands.isEmpty())
            band = 0;
    }
    if (band < 0) {
        ShowWarning(QStringLiteral("请先增加一个区域。"));
        return;
    }
    ReportObject o;
    o.kind = kind;
    o.font = t.font;
    // Smallest size for shrinking text: 6 or the font size when that is smaller, e.g. font 9 gives
    // 6 and font 5 gives 5.
    o.minSize = qMin(6.0, o.font.size);
    o.element.clear();
    switch (kind) {
    case ReportObject::Kind::Text:
        o.rect = QRectF(0, 0, 30, 5);
        o.source = QStringLiteral("文字");
        o.text = ReportExpr::parseText(o.source);
        break;
    case ReportObject::Kind::Line:
        // A horizontal line of zero height from (0,0) to (30,0).
        o.rect = QRectF(QPointF(0, 0), QPointF(30, 0));
        break;
    case ReportObject::Kind::Rect:
        o.rect = QRectF(0, 0, 30, 10);
        break;
    case ReportObject::Kind::Image: {
        // Cancelling the file dialog inserts nothing.
        const auto chosen = userDialogs().openFileName(QStringLiteral("选择图片"), m_doc.imageRoot(),
                                                       QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
        if (!chosen)
            return;
        // The image is stored by its path relative to the image root; resolveInside giving an
        // empty path, or a file that does not load as an image, rejects the choice.
        const QString relative = QDir(m_doc.imageRoot()).relativeFilePath(*chosen);
        const QString file = resolveInside(m_doc.imageRoot(), relative);
        if (file.isEmpty() || !o.image.load(file)) {
            ShowWarning(QStringLiteral("图片只能取自报表模版所在的文件夹（%1），请先把图片复制到该文件夹。").arg(m_doc.imageRoot()));
            return;
        }
        o.imageSource = relative;
        o.rect = QRectF(0, 0, 20, 10);
        break;
    }
    case ReportObject::Kind::Barcode:
        o.rect = QRectF(0, 0, 37, 15);
        o.source = QStringLiteral("[从表.SpSN]");
        o.text = ReportExpr::parseText(o.source);
        o.symbology = QStringLiteral("auto");
        break;
    // Charts are not inserted from here, so this returns without adding anything.
    case ReportObject::Kind::Chart:
        return;
    }
    m_doc.addObject(band, o);
    // Sends key input to the canvas after the new object is added.
    m_canvas->setFocus();
}

void TfrmReportDesigner::copy()
{
    const QByteArray xml = m_doc.copySelection();
    // Nothing selected yields empty XML, and the clipboard is left unchanged.
    if (xml.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(ClipboardType, xml);
    data->setText(QString::fromUtf8(xml));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmReportDesigner::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // Text from elsewhere is tried as object XML too; the document's paste reports whether it
    // could use it.
    const QByteArray xml = data->hasFormat(ClipboardType) ? data->data(ClipboardType) : data->text().toUtf8();
    int band = m_doc.currentBand(m_band);
    // Without a current band, pasted objects go to band 0 when one exists.
    if (band < 0 && !m_doc.reportTemplate().bands.isEmpty())
        band = 0;
    QString error;
    if (!m_doc.paste(xml, band, &error))
        ShowWarning(QStringLiteral("无法粘贴：") + error);
}

void TfrmReportDesigner::dropField(const QString &text)
{
    // A field dropped on a selected text object is appended to its source, e.g. "Total: " plus the
    // field text; on a barcode it replaces the source, since a barcode encodes one value.
    if (!m_doc.selection().isEmpty()) {
        const ReportObject &o = m_doc.object(m_doc.selection().first());
        if (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Barcode) {
            m_doc.setSource(o.kind == ReportObject::Kind::Barcode ? text : o.source + text);
            return;
        }
    }
    // Otherwise a new text object is inserted and its placeholder source is replaced by the field;
    // setSource writes to the current selection, so nothing is set when the selection is empty.
    insertObject(ReportObject::Kind::Text);
    if (!m_doc.selection().isEmpty())
        m_doc.setSource(text);
}

// Unchanged documents close at once; answering no closes without saving, and answering yes closes
// only if the save succeeds.
bool TfrmReportDesigner::mayClose()
{
    if (!m_doc.isModified())
        return true;
    if (!AskYesNo(QStringLiteral("报表模版已修改，是否保存？")))
        return true;
    return save();
}

// Escape, the window's close button and actClose all end up here, so every way out passes through
// mayClose.
void TfrmReportDesigner::reject()
{
    if (mayClose())
        QDialog::done(QDialog::Rejected);
}
