/*
 * Main window with a menu bar built from MainMenu::menus, a tab widget of open pages with a
 * permanent home tab, and a status bar. Each menu item is stored under its lower-cased object name
 * in m_items. Choosing an item calls trigger, which either runs a handler from m_handlers after a
 * rights check or opens a registered page through ShowMPIForm. Open pages are held in m_pages as
 * guarded pointers and are taken off the tab strip when they close or are deleted. The first show
 * queues the start tip and stock warning once; closing asks for confirmation and may back up the
 * data.
 */
#include "tfrmmain.h"

#include "accessrights.h"
#include "appsettings.h"
#include "common.h"
#include "desktopfiles.h"
#include "inifile.h"
#include "lterror.h"
#include "mainmenu.h"
#include "pageregistry.h"
#include "startup.h"
#include "tdm.h"
#include "tfrmabout.h"
#include "tfrmlocksys.h"
#include "tfrmmodpwd.h"
#include "tfrmmodwenti.h"
#include "tfrmstarttip.h"
#include "tfrmui.h"
#include "userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Every lookup table uses this form, so "mmClose", " MMCLOSE " and "mmclose" all name the same
// entry.
QString key(const QString &name) { return name.trimmed().toLower(); }

} // namespace

TfrmMain::TfrmMain(Tdm &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_restart([](const QString &program, const QStringList &arguments) {
        if (!QProcess::startDetached(program, arguments))
            ShowError(QStringLiteral("重启软件失败，请手工启动程序。"));
        QCoreApplication::exit(0);
    })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("翎拓服装进销存 ") + GetVersionMajorMinor());

    MainPage = new QTabWidget(this);
    MainPage->setObjectName(QStringLiteral("MainPage"));
    MainPage->setDocumentMode(true);
    MainPage->setTabsClosable(true);
    // Removing a tab selects its left neighbour.
    MainPage->tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);
    // The tab bar is filtered so that a double-click can close the current page.
    MainPage->tabBar()->installEventFilter(this);
    setCentralWidget(MainPage);
    connect(MainPage, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *w = MainPage->widget(index))
            w->setFocus();
    });
    connect(MainPage, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget *w = MainPage->widget(index))
            closePage(w);
    });

    buildMenu();
    buildStatusBar();

    // Registers a command under the lower-cased name; items without an entry here fall through to
    // page opening in trigger.
    const auto on = [this](const char *name, auto slot) { m_handlers.insert(key(QLatin1String(name)), slot); };
    on("mmClose", [this] { closeAllPages(); });
    on("N18", [this] { restart(); });
    on("N12", [this] { lockSystem(); });
    on("mmOut", [this] { close(); });
    on("mmModWen", [this] { modifyHint(); });
    on("mmModPas", [this] { modifyPassword(); });
    on("N65", [this] { showAbout(); });
    on("N40", [this] { openHelp(); });
    on("N3", [this] { switchEdition(929); });
    on("N4", [this] { switchEdition(326); });
    // The network edition's server dialog comes with the settings dialogs;
    // the embedded edition only has to say it needs none.
    if (m_dm.settings().dbType == 326)
        on("mmNetConn", [this] { netConnection(); });

    // Rights are read after the handlers are registered and before updateMenuState combines both.
    applyMenuPop();

    m_home = new TfrmUI(*this, MainPage);
    MainPage->addTab(m_home, m_home->windowTitle());
    // The home page stays for the whole run: its tab has no close button.
    const auto side = QTabBar::ButtonPosition(
        MainPage->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, MainPage->tabBar()));
    // Removes the home tab's close button on whichever side the current style places it.
    MainPage->tabBar()->setTabButton(0, side, nullptr);

    updateMenuState();
}

TfrmMain::~TfrmMain()
{
    // The pages go with the tab strip after this object is half gone; nothing
    // of theirs may call back into it.
    disconnect(MainPage, nullptr, this, nullptr);
    // Pages already destroyed are null in their QPointer and are skipped; filters are removed only
    // from live ones.
    MainPage->tabBar()->removeEventFilter(this);
    for (const QPointer<QWidget> &p : std::as_const(m_pages))
        if (p)
            p->removeEventFilter(this);
}

void TfrmMain::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    for (const MainMenu::Menu &m : MainMenu::menus()) {
        const QString menuName = QLatin1String(m.name);
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(menuName);
        menu->menuAction()->setObjectName(menuName);
        // The menu's own action is recorded too, so top-level menus are enabled and disabled like
        // items.
        m_items.insert(key(menuName), menu->menuAction());
        for (const MainMenu::Item &item : m.items) {
            const QString name = QLatin1String(item.name);
            QAction *a = menu->addAction(QString::fromUtf8(item.caption));
            a->setObjectName(name);
            // Hidden items are still registered, so they can be looked up and triggered by name.
            a->setVisible(!item.hidden);
            m_items.insert(key(name), a);
            // The name is captured by value, and the click goes through trigger, so rights are
            // checked again at that point.
            connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
            // Separator::None adds nothing; any other kind adds a separator that is visible only
            // for Line.
            if (item.after != MainMenu::Separator::None)
                menu->addSeparator()->setVisible(item.after == MainMenu::Separator::Line);
        }
    }
}

void TfrmMain::buildStatusBar()
{
    const AppSettings &s = m_dm.settings();
    const CurrentUserInfo &user = CurrentUser();
    statusBar()->setObjectName(QStringLiteral("sbMain"));
    const QStringList panels = {
        QStringLiteral("当前帐套：") + s.currentDBName,
        QStringLiteral("操作员：[") + user.code + QStringLiteral("]") + user.name,
        QStringLiteral("程序版本号：") + GetFileVersionText(),
        s.dbType == 326 ? QStringLiteral("单机版") : QStringLiteral("网络版"),
    };
    for (int i = 0; i < panels.size(); ++i) {
        auto *label = new QLabel(panels[i], statusBar());
        label->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setContentsMargins(6, 0, 6, 0);
        statusBar()->addWidget(label);
    }
}

// MenuPop: rights rows deny items; items without a row keep their state.
void TfrmMain::applyMenuPop()
{
    // Rebuilt from scratch. Names are compared as deniedPages returns them, so a name counts only
    // if it already matches a lower-case key of m_items.
    m_denied.clear();
    QString error;
    for (const QString &name : AccessRights::deniedPages(m_dm, &error))
        if (m_items.contains(name))
            m_denied.insert(name);
    // A read error is reported after the names that were read have been applied.
    if (!error.isEmpty())
        ShowError(AccessRights::unreadable(error));
}

void TfrmMain::updateMenuState()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        it.value()->setEnabled(isAvailable(it.key()) && isAllowed(it.key()));
    // m_home is null until the constructor has created it.
    if (m_home)
        m_home->refreshButtons();
}

QAction *TfrmMain::menuItem(const QString &name) const
{
    return m_items.value(key(name));
}

bool TfrmMain::isAvailable(const QString &name) const
{
    const QAction *a = menuItem(name);
    if (!a)
        return false;
    // A menu title is always available; each of its items is judged on its own.
    if (a->menu())
        return true;
    // The registry is asked with the object name in its original case, while handlers are matched
    // by the lower-cased key.
    return m_handlers.contains(key(name)) || PageRegistry::has(a->objectName());
}

bool TfrmMain::isAllowed(const QString &name) const
{
    return !m_denied.contains(key(name));
}

void TfrmMain::setMenuHandler(const QString &name, std::function<void()> handler)
{
    // Replaces any handler already under that name, including the built-in ones, and then
    // re-evaluates every item.
    m_handlers.insert(key(name), std::move(handler));
    updateMenuState();
}

bool TfrmMain::mayOpen(const QString &name) const
{
    const QAction *a = menuItem(name);
    // For a known item, the rights check gets its object name and its caption with the & shortcut
    // markers removed; an unknown name is passed as both.
    return AccessRights::mayOpen(m_dm, a ? a->objectName() : name, a ? a->text().remove(QLatin1Char('&')) : name);
}

void TfrmMain::trigger(const QString &name)
{
    // Rights are read again here: a disabled menu item is not the only guard.
    const auto handler = m_handlers.constFind(key(name));
    // With no handler the page path is taken, and ShowMPIForm makes its own rights check.
    if (handler == m_handlers.constEnd())
        ShowMPIForm(name);
    else if (mayOpen(name))
        (*handler)();
}

QWidget *TfrmMain::page(const QString &menuName) const
{
    return m_pages.value(key(menuName)).data();
}

QWidget *TfrmMain::ShowMPIForm(const QString &menuName)
{
    // Every page opens here, whatever path led to it.
    if (!mayOpen(menuName))
        return nullptr;
    // A page that was deleted leaves a null QPointer here, so a new instance is built.
    QPointer<QWidget> page = m_pages.value(key(menuName));
    if (!page) {
        const QAction *a = menuItem(menuName);
        try {
            // PageRegistry is asked with the item's object name when the item exists; a null
            // result returns nullptr without a message.
            page = PageRegistry::create(a ? a->objectName() : menuName, MainPage);
        } catch (const LtError &e) {
            ShowError(e.message());
            return nullptr;
        }
        if (!page)
            return nullptr;
        // Delete-on-close lets a page free itself; the DeferredDelete then seen by eventFilter
        // removes its tab.
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->installEventFilter(this);
        m_pages.insert(key(menuName), page);
        MainPage->addTab(page, page->windowTitle().trimmed());
    }
    MainPage->setCurrentWidget(page);
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

void TfrmMain::CloseMPISheet(QWidget *page)
{
    // Searched from the end; only the first match found is removed.
    for (int i = MainPage->count() - 1; i >= 0; --i) {
        if (MainPage->widget(i) != page)
            continue;
        MainPage->removeTab(i);
        // After the removal, index i-1 is the left neighbour; e.g. closing tab 3 selects tab 2. At
        // index 0 the tab bar's own selection applies.
        if (i > 0) {
            MainPage->setCurrentIndex(i - 1);
            if (QWidget *w = MainPage->currentWidget())
                w->setFocus();
        }
        return;
    }
}

bool TfrmMain::closePage(QWidget *page)
{
    // A page that ignores its close event keeps its tab, and false is returned.
    if (!page || !page->close())
        return false;
    CloseMPISheet(page);
    return true;
}

void TfrmMain::closeAllPages()
{
    // Runs backwards so that removing tabs does not shift the ones still to visit; index 0, the
    // home page, is asked as well.
    for (int i = MainPage->count() - 1; i >= 0; --i)
        closePage(MainPage->widget(i));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A left double-click anywhere on the tab bar closes the current page, which need not be the
    // tab under the cursor.
    if (watched == MainPage->tabBar() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        closePage(MainPage->currentWidget());
        return true;
    }
    // A page that closed itself leaves the strip just before it is freed.
    if (event->type() == QEvent::DeferredDelete && watched->isWidgetType())
        CloseMPISheet(static_cast<QWidget *>(watched));
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The flag keeps later shows from queuing firstShow again.
    if (!m_firstShowQueued) {
        m_firstShowQueued = true;
        // A zero timer runs firstShow from the event loop after this show event has finished.
        QTimer::singleShot(0, this, &TfrmMain::firstShow);
    }
}

void TfrmMain::firstShow()
{
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    AppSettings &s = m_dm.settings();
    // firstRun is set before the tip is shown, so a second firstShow in the same settings would
    // skip it.
    if (s.firstRun == 0) {
        s.firstRun = 1;
        TfrmStartTip tip(s, this);
        tip.exec();
        // Help goes through trigger, so it gets the same handler lookup and rights check as the
        // menu item.
        if (tip.helpRequested())
            trigger(QStringLiteral("N40"));
    }
    // Runs only when startWarning is 1 and a window was supplied through setStockWarningWindow.
    if (s.startWarning == 1 && m_showStockWarning) {
        bool outOfLimits = false;
        try {
            outOfLimits = m_dm.IfShowStockWarning();
        } catch (const LtError &e) {
            ShowError(e.message());
        }
        // startWarning is cleared only when limits were crossed; after an LtError, outOfLimits
        // stays false.
        if (outOfLimits) {
            s.startWarning = 0;
            m_showStockWarning(this);
        }
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    const AppSettings &s = m_dm.settings();
    // With outIfTip equal to 1, the short-circuit skips the question and the window closes.
    const bool leave = s.outIfTip == 1 || AskYesNo(QStringLiteral("是否真的要退出翎拓服装进销存？"));
    // The backup runs on every close request, also when the answer was No.
    if (s.autoBackup == 1 && s.dbType == 326) {
        // A wait cursor is shown during the backup.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Startup::backupOnExit(m_dm, s);
        QApplication::restoreOverrideCursor();
    }
    if (leave)
        event->accept();
    else
        event->ignore();
}

void TfrmMain::lockSystem()
{
    // The pages stay out of sight behind the small lock box until the password is given.
    const bool wasHidden = MainPage->isHidden();
    // The previous hidden state is saved just above and restored after unlocking.
    MainPage->hide();
    TfrmLockSys lock(m_dm, this);
    // TfrmLockSys ends only through accept() on a matching password or through ExitProgram, so any
    // other result means unlocked.
    if (lock.exec() == TfrmLockSys::ExitProgram) {
        m_dm.close();
        // exit only asks the event loop to stop; the return keeps the pages from being shown
        // again.
        QCoreApplication::exit(0);
        return;
    }
    MainPage->setHidden(wasHidden);
}

void TfrmMain::restart()
{
    // Whatever the answer to the exit question, the program starts anew; a window
    // that stays open keeps its connection, so it still works.
    if (close())
        m_dm.close();
    // mid(1) drops the program path, which startDetached takes as a separate argument.
    m_restart(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
}

void TfrmMain::showAbout()
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::openHelp()
{
    const QString file = m_dm.settings().helpFile;
    // An empty path gets the same warning as a file that does not exist.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ShowWarning(QStringLiteral("没有找到帮助文件：") + QDir::toNativeSeparators(file));
        return;
    }
    DesktopFiles::open(file);
}

void TfrmMain::modifyHint()
{
    TfrmModWenTi dialog(m_dm, this);
    dialog.exec();
}

void TfrmMain::modifyPassword()
{
    TfrmModPWD dialog(m_dm, this);
    dialog.exec();
}

void TfrmMain::netConnection()
{
    ShowWarning(QStringLiteral("单机版不需要设置服务器连接设置。"));
}

void TfrmMain::switchEdition(int dbType)
{
    // 929 is the value N3 passes; any other value, including N4's 326, gets the other prompt and
    // message.
    const bool toNetwork = dbType == 929;
    const QString question = toNetwork
        ? QStringLiteral("提示：升级到网络版之前请您确认是否已经联系了翎拓软件并获得了网络版服务器端管理程序,是否现在就升级？")
        : QStringLiteral("提示：转换到单机版后数据不会自动同步，需重新录入，是否现在就转换？");
    if (!AskYesNo(question))
        return;
    // Only DBType in section SysSet of the settings file is written; m_dm.settings() is not
    // changed here.
    IniFile ini(m_dm.settings().sysSetPath());
    ini.writeInteger(QStringLiteral("SysSet"), QStringLiteral("DBType"), dbType);
    QString error;
    // On a failed save the error is shown and no success message follows.
    if (!ini.save(&error)) {
        ShowError(error);
        return;
    }
    ShowInfo(toNetwork ? QStringLiteral("已成功升级到网络版，请重新启动软件。")
                       : QStringLiteral("已成功转换为单机版，请重新启动软件。"));
}
