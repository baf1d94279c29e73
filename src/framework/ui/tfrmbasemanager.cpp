/*
 * Builds the common list page: a gradient toolbar frame above Panel1, which holds an LtGrid. Pages
 * add standard buttons by name, and popup items press those buttons. Button actions run through
 * guarded, which checks the page's control rights and shows any LtError. Rights are read once, on
 * the first show or on an earlier guarded action; denied controls are disabled and kept so by an
 * event filter. The list query keeps the page's declared part plus a search filter that only
 * openList replaces.
 */
#include "tfrmbasemanager.h"

#include "accessrights.h"
#include "listmodel.h"
#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "tfrmprocess.h"
#include "tfrmsetcol.h"
#include "userdialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The style has no printer picture; a plain one drawn here matches the others' size.
QIcon printerIcon()
{
    // Drawing starts on a transparent 24 by 24 pixmap, the icon size the buttons use; the
    // half-pixel coordinates put the 1-pixel outlines on whole pixels under antialiasing.
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    p.setBrush(QColor(120, 130, 145));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QColor(140, 140, 140));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 200, 90));
    p.drawEllipse(QPointF(18, 12), 1.2, 1.2);
    return QIcon(pix);
}

// The toolbar pictures by the image numbers the buttons have always used.
QIcon toolIcon(const QStyle *style, int image)
{
    // Image 6 is tested before the table, so the table's entry 6 is never used.
    if (image == 6)
        return printerIcon();
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileIcon, // 0 add
        QStyle::SP_FileDialogContentsView, // 1 modify
        QStyle::SP_TrashIcon, // 2 delete
        QStyle::SP_FileDialogInfoView, // 3 view
        QStyle::SP_BrowserReload, // 4 refresh
        QStyle::SP_DialogSaveButton, // 5 export
        QStyle::SP_DriveFDIcon, // 6 print
        QStyle::SP_DialogApplyButton, // 7 audit
        QStyle::SP_DialogCancelButton, // 8 un-audit
        QStyle::SP_DialogCloseButton, // 9 close
        QStyle::SP_MediaSkipBackward, // 10 first
        QStyle::SP_ArrowUp, // 11 previous
        QStyle::SP_ArrowDown, // 12 next
        QStyle::SP_MediaSkipForward, // 13 last
        QStyle::SP_FileDialogDetailedView, // 14 settings
    };
    // An index outside 0 to 14 gives an empty icon rather than reading past the table.
    if (image < 0 || image >= int(std::size(pictures)))
        return {};
    return style->standardIcon(pictures[image]);
}

} // namespace

TfrmBaseManager::TfrmBaseManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBase(parent)
    , m_dm(dm)
{
    setObjectName(formName);
    setWindowTitle(caption);
    // With this attribute, Qt deletes the page once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    ttBar = new QFrame(this);
    ttBar->setObjectName(QStringLiteral("ttBar"));
    ttBar->setFixedHeight(45);
    ttBar->setAttribute(Qt::WA_StyledBackground);
    ttBar->setStyleSheet(QStringLiteral(
        "QFrame#ttBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(214,214,214), stop:1 white);"
        " border-bottom: 1px solid rgb(190,190,190); }"));
    auto *bar = new QHBoxLayout(ttBar);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    // The stretch stays as the last item; buttons and separators are inserted just before it, so
    // they pack to the left in the order added.
    bar->addStretch();
    m_root->addWidget(ttBar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    m_grid = new LtGrid(Panel1);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setMasks(DisplayMasks::of(dm.settings()));
    panel->addWidget(m_grid);
    m_root->addWidget(Panel1, 1);
}

QToolButton *TfrmBaseManager::button(const QString &name) const
{
    return ttBar->findChild<QToolButton *>(name);
}

QAction *TfrmBaseManager::menuItem(const QString &name) const
{
    // The popup is null until the first addMenuItem creates it.
    return m_popup ? m_popup->findChild<QAction *>(name) : nullptr;
}

QToolButton *TfrmBaseManager::addButton(const QString &name)
{
    // The buttons every list family shows the same way.
    struct Standard {
        const char *name;
        const char *caption;
        int image;
        const char *hint;
    };
    static constexpr Standard standard[] = {
        {"btnAdd", "      新增      ", 0, "打开新增记录窗体"},
        {"btnAddSub", "新建下级", 0, ""},
        {"btnMod", "修改", 1, "打开修改当前记录的窗体"},
        {"btnDel", "删除", 2, "删除记录选中的记录"},
        {"btnView", "查看", 3, "打开查看当前记录的窗体"},
        {"btnRefresh", "刷新", 4, "刷新当前数据列表"},
        {"btnExcel", "导出", 5, "把当前数据列表中的所有记录导出到EXCEL文件"},
        {"btnPrint", "打印", 6, "打印当前数据列表中的所有记录"},
        {"btnSh", "审核", 7, "过帐(审核)当前记录"},
        {"btnNoSh", "去审", 8, "出帐(去审)当前记录"},
        {"btnClose", "退出", 9, "退出当前窗体"},
        {"btnFirst", "首笔", 10, "定位到第一条记录"},
        {"btnUp", "上笔", 11, "当前记录的上一条记录"},
        {"btnNext", "下笔", 12, "当前记录的下一条记录"},
        {"btnLast", "尾笔", 13, "定位到最后一条记录"},
        {"btnSet", "设置", 14, ""},
    };
    // Names must match exactly, case included; "btnadd" finds nothing and throws.
    for (const Standard &b : standard)
        if (name == QLatin1String(b.name))
            return addButton(name, QString::fromUtf8(b.caption), b.image, QString::fromUtf8(b.hint));
    // An unknown name throws out of a page's constructor as soon as its button list is built.
    throw LtError(QStringLiteral("未知的工具栏按钮：%1").arg(name));
}

void TfrmBaseManager::addButtons(std::initializer_list<ButtonDef> buttons)
{
    for (const ButtonDef &def : buttons) {
        const QString name = QString::fromLatin1(def.name);
        QToolButton *b = addButton(name);
        // A null caption keeps the standard text from the table.
        if (def.caption)
            b->setText(QString::fromUtf8(def.caption));
        if (def.member)
            *def.member = b;
        // The click runs the action through guarded with the button's name, so the right for that
        // name is checked on every click; buttons without an action get their connection
        // elsewhere, for example from connectCommonButtons.
        if (def.action)
            connect(b, &QToolButton::clicked, this, [this, name, action = def.action] { guarded(name, action); });
    }
}

RecordButtons TfrmBaseManager::addRecordButtons(const char *addCaption, const std::function<void()> &refresh)
{
    // The struct is filled through the member pointers and returned by value; btnExcel gets no
    // action here.
    RecordButtons b;
    addButtons({
        { "btnAdd", &b.btnAdd, [this] { AddRecord(); }, addCaption },
        { "btnMod", &b.btnMod, [this] { EditRecord(); } },
        { "btnDel", &b.btnDel, [this] { DelRecord(); } },
        { "btnView", &b.btnView, [this] { ViewRecord(); } },
        { "btnRefresh", &b.btnRefresh, refresh },
        { "btnExcel", &b.btnExcel },
        { "btnPrint", &b.btnPrint, [this] { PrintRecord(); } },
    });
    return b;
}

void TfrmBaseManager::addRecordMenuItems(const std::array<const char *, 5> &captions)
{
    // Add, modify and delete get Ctrl shortcuts; view and refresh get none.
    addMenuItems({
        { "N1", captions[0], "Ctrl+A", "btnAdd" },
        { "N2", captions[1], "Ctrl+M", "btnMod" },
        { "N3", captions[2], "Ctrl+D", "btnDel" },
        { "N4", captions[3], nullptr, "btnView" },
        { "N5", captions[4], nullptr, "btnRefresh" },
    });
}

void TfrmBaseManager::addMenuItems(std::initializer_list<MenuDef> items)
{
    for (const MenuDef &item : items) {
        // A null name, written as {} in the lists, means a separator.
        if (!item.name) {
            addMenuSeparator();
            continue;
        }
        // A null shortcut gives an empty sequence, for which addMenuItem registers no shortcut.
        addMenuItem(QString::fromLatin1(item.name), QString::fromUtf8(item.caption),
            item.shortcut ? QKeySequence(QString::fromLatin1(item.shortcut)) : QKeySequence(),
            QString::fromLatin1(item.button));
    }
}

QToolButton *TfrmBaseManager::addButton(const QString &name, const QString &caption, int image, const QString &hint)
{
    auto *b = new QToolButton(ttBar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(toolIcon(style(), image));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // The padded captions ("      新增      ") widen their button rather than being cut.
    b->setMinimumSize(m_buttonSize);
    b->setMaximumHeight(m_buttonSize.height());
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Without focus, a clicked button leaves keyboard focus where it was, usually on the grid.
    b->setFocusPolicy(Qt::NoFocus);
    auto *bar = static_cast<QHBoxLayout *>(ttBar->layout());
    bar->insertWidget(bar->count() - 1, b);
    return b;
}

void TfrmBaseManager::addToolSeparator(const QString &name, int width)
{
    auto *gap = new QFrame(ttBar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    auto *bar = static_cast<QHBoxLayout *>(ttBar->layout());
    bar->insertWidget(bar->count() - 1, gap);
}

void TfrmBaseManager::addMenuItem(
    const QString &name, const QString &caption, const QKeySequence &shortcut, const QString &buttonName)
{
    // The popup is created with the first item, which also switches the grid view to custom
    // context menus; a page that adds no item keeps the default menu.
    if (!m_popup) {
        m_popup = new QMenu(this);
        m_popup->setObjectName(QStringLiteral("PopupMenu"));
        m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(pos)); });
        // Items that would do nothing are shown greyed while the menu is open.
        connect(m_popup, &QMenu::aboutToShow, this, [this] {
            for (QAction *a : m_popup->actions()) {
                if (!a->isSeparator())
                    a->setEnabled(menuMayRun(button(a->data().toString())));
            }
        });
        connect(m_popup, &QMenu::aboutToHide, this, [this] {
            // Re-enabling on close lets the shortcuts fire while the menu is shut; the triggered
            // handler tests the button itself each time.
            for (QAction *a : m_popup->actions())
                a->setEnabled(true);
        });
    }
    QAction *a = m_popup->addAction(caption);
    a->setObjectName(name);
    a->setData(buttonName);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // Adding the action to the page with this context makes Ctrl+A and the others work
        // whenever focus is inside this page, not only while the menu is open.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(a, &QAction::triggered, this, [this, buttonName] {
        // A denied item warns here and stops; an allowed one clicks the button, whose guarded
        // action then checks the same right again.
        if (!mayUse(buttonName))
            return;
        QToolButton *b = button(buttonName);
        if (menuMayRun(b))
            b->click();
    });
}

void TfrmBaseManager::addMenuSeparator()
{
    // The popup must already exist, which means an addMenuItem call has to come before any
    // separator.
    m_popup->addSeparator();
}

bool TfrmBaseManager::menuMayRun(const QToolButton *b) const
{
    return b && b->isEnabled() && !b->isHidden();
}

void TfrmBaseManager::setButtonShown(const QString &name, bool shown)
{
    // Any widget can be found this way, so separators from addToolSeparator can be shown or hidden
    // too.
    if (QWidget *w = ttBar->findChild<QWidget *>(name))
        w->setVisible(shown);
}

bool TfrmBaseManager::buttonUsable(const QString &name, bool needVisible) const
{
    const QToolButton *b = button(name);
    // With needVisible false the hidden test is skipped, so a hidden but enabled button still
    // counts as usable.
    return b && b->isEnabled() && (!needVisible || !b->isHidden());
}

void TfrmBaseManager::setListQuery(const QString &select, const Condition &own, const QString &tail)
{
    ListQuery q;
    q.select = select;
    q.own = own;
    q.tail = tail;
    setListQuery(q);
}

void TfrmBaseManager::setListQuery(const ListQuery &query)
{
    // The search filter survives a new declared query; only openList replaces it.
    const Condition search = m_query.filter;
    m_query = query;
    m_query.filter = search;
}

void TfrmBaseManager::setColumns(const GridColumns &columns)
{
    m_grid->setColumns(columns);
}

void TfrmBaseManager::setKeyFields(const QStringList &fields)
{
    m_grid->setKeyFields(fields);
}

void TfrmBaseManager::setDefaultOrder(const QString &field, bool descending)
{
    m_grid->setDefaultOrder({ field, descending });
}

void TfrmBaseManager::DBGridEhSum(const QString &captionList)
{
    m_grid->setSumCaptions(captionList);
}

void TfrmBaseManager::openList(const Condition &filter)
{
    BusyScope busy(this);
    // The filter is stored before the grid opens, so if the open fails, m_query still holds the
    // new filter.
    m_query.filter = filter;
    m_grid->open(m_dm.db(), m_query);
}

void TfrmBaseManager::guarded(const std::function<void()> &action)
{
    // Only LtError is caught and shown; any other exception passes to the caller.
    try {
        action();
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

void TfrmBaseManager::guarded(const QString &controlName, const std::function<void()> &action)
{
    if (mayUse(controlName))
        guarded(action);
}

void TfrmBaseManager::FormCreate()
{
    // showEvent calls this on every show, and the flag limits the work to the first. Rights are
    // applied before the load, and each step is guarded separately, so a failed load still lets
    // the layout be restored.
    if (m_created)
        return;
    m_created = true;
    guarded([this] { applyControlRights(); });
    guarded([this] { loadList(); });
    m_grid->restoreLayout(m_dm.settings().appPath, objectName());
}

void TfrmBaseManager::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    FormCreate();
}

void TfrmBaseManager::FormClose()
{
    try {
        // Any failure to save the layout is swallowed, so the close goes on.
        m_grid->saveLayout(m_dm.settings().appPath, objectName());
    } catch (...) { }
}

void TfrmBaseManager::closeEvent(QCloseEvent *event)
{
    FormClose();
    // pageClosed is emitted after the layout is saved and before the close is accepted.
    emit pageClosed(this);
    event->accept();
}

void TfrmBaseManager::setControlRights(DeniedControls source)
{
    AccessRights::setControlSource(std::move(source));
}

void TfrmBaseManager::applyControlRights()
{
    // The flag is set before the key test, so a page without a rights key never reads again and
    // allows every control.
    m_rightsRead = true;
    if (m_rightsKey.isEmpty())
        return;
    const AccessRights::PageRights rights = AccessRights::read(m_dm, m_rightsKey);
    m_denied = rights.deniedControls;
    m_rightsError = rights.error;
    for (QWidget *w : findChildren<QWidget *>()) {
        // Object names are lowered before the lookup, so a button named "btnDel" is denied by an
        // entry "btndel".
        if (!m_denied.contains(w->objectName().toLower()))
            continue;
        w->setEnabled(false);
        // The filter then watches each later enable change on this widget.
        w->installEventFilter(this);
    }
    // A read error is shown, and the page goes on with whatever denied set came back with it.
    if (!m_rightsError.isEmpty())
        ShowError(AccessRights::unreadable(m_rightsError));
}

bool TfrmBaseManager::eventFilter(QObject *watched, QEvent *event)
{
    // Pages enable their buttons by row state; a denied one must stay disabled.
    if (event->type() == QEvent::EnabledChange) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Disabling inside the change event raises another change that finds the widget already
        // disabled, so this does not loop.
        if (w && w->isEnabled() && m_denied.contains(w->objectName().toLower()))
            w->setEnabled(false);
    }
    return TfrmBase::eventFilter(watched, event);
}

bool TfrmBaseManager::mayUse(const QString &controlName)
{
    // An action reached before the first show still meets the rights.
    if (!m_rightsRead)
        applyControlRights();
    if (!m_denied.contains(controlName.toLower()))
        return true;
    // When the rights could not be read, the warning names the read error instead of the plain
    // refusal.
    ShowWarning(m_rightsError.isEmpty() ? AccessRights::controlRefusal() : AccessRights::unreadable(m_rightsError));
    return false;
}

void TfrmBaseManager::ToExcel(LtGrid *grid, const QString &sheetName)
{
    if (!mayUse(QStringLiteral("btnExcel")))
        return;
    // The right is checked here as well, since ToExcel can be called for any grid without a click
    // on btnExcel; the reference capture holds because guarded runs the action at once.
    guarded([&] { grid->exportToExcel(sheetName); });
}

void TfrmBaseManager::btnExcelClick()
{
    ToExcel(m_grid, windowTitle());
}

void TfrmBaseManager::btnSetClick()
{
    TfrmSetCol dialog(this);
    dialog.ShowMe(m_grid);
}

void TfrmBaseManager::btnCloseClick()
{
    // Closing runs closeEvent, which saves the layout and emits pageClosed, and the close
    // attribute then deletes the page.
    close();
}

void TfrmBaseManager::btnFirstClick()
{
    m_grid->first();
}

void TfrmBaseManager::btnUpClick()
{
    m_grid->prior();
}

void TfrmBaseManager::btnNextClick()
{
    m_grid->next();
}

void TfrmBaseManager::btnLastClick()
{
    m_grid->last();
}

void TfrmBaseManager::connectCommonButtons()
{
    // These slots are connected directly, not through guarded, so a click does not check rights
    // here; btnExcel checks inside ToExcel, and denied buttons stay disabled.
    const std::pair<const char *, void (TfrmBaseManager::*)()> handlers[] = {
        {"btnExcel", &TfrmBaseManager::btnExcelClick}, {"btnSet", &TfrmBaseManager::btnSetClick},
        {"btnClose", &TfrmBaseManager::btnCloseClick}, {"btnFirst", &TfrmBaseManager::btnFirstClick},
        {"btnUp", &TfrmBaseManager::btnUpClick},       {"btnNext", &TfrmBaseManager::btnNextClick},
        {"btnLast", &TfrmBaseManager::btnLastClick},
    };
    // A name with no button is skipped, so pages that lack some of these buttons can still call
    // this.
    for (const auto &[name, slot] : handlers)
        if (QToolButton *b = button(QString::fromLatin1(name)))
            connect(b, &QToolButton::clicked, this, slot);
}
