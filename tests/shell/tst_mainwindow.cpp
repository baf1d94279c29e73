/*
 * Qt Test suite that builds the main window, its home page and its small dialogs against a fresh
 * SQLite account set and checks menus, rights, page tabs, locking, help, edition switching and
 * start-up prompts. Each test function gets a new TestAccountSet in init and loses it in cleanup,
 * together with every page factory the test put into the global PageRegistry. RecordingDialogs
 * captures message boxes and feeds them queued answers, so questions never block. Modal dialogs
 * that run their own event loop are reached through whenModal, which polls for the active modal
 * widget from a timer owned by the window under test.
 */
#include "appsettings.h"
#include "desktopfiles.h"
#include "funmodulecatalog.h"
#include "inifile.h"
#include "login.h"
#include "mainmenu.h"
#include "pageregistry.h"
#include "passwordhash.h"
#include "recordingdialogs.h"
#include "resources.h"
#include "testdb.h"
#include "tfrmabout.h"
#include "tfrmlocksys.h"
#include "tfrmmain.h"
#include "tfrmmodpwd.h"
#include "tfrmmodwenti.h"
#include "tfrmstarttip.h"
#include "tfrmui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// Builds an empty widget that carries only an object name and a title; tests identify the opened
// page by the name and read the tab text from the title.
QWidget *testPage(const QString &form, const QString &title)
{
    auto *w = new QWidget;
    w->setObjectName(form);
    w->setWindowTitle(title);
    return w;
}

// A page with unsaved work that will not close.
class StubbornPage : public QWidget
{
protected:
    // Ignoring every close event makes close() return false and keeps the widget, which
    // closingPages uses to prove that closeAllPages and the double-click leave a refusing page in
    // place.
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
};

// Runs `act` on the next modal dialog (it runs its own event loop, so the
// test cannot reach it otherwise) and rejects the dialog if it is still open.
// The watch ends with `context`, so it never outlives the test's locals.
void whenModal(QObject *context, std::function<void(QDialog *)> act, int *seen = nullptr)
{
    // The timer is a child of context, so destroying context destroys the timer and the lambda can
    // never fire after the references it captured have gone.
    auto *timer = new QTimer(context);
    // The counter lives in a shared_ptr because the lambda is copied into the connection and must
    // keep counting across timeouts; 300 tries at 10 ms give about three seconds before the watch
    // gives up.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // With no modal dialog yet, the watch waits for the next tick until the 300th try.
        if (!d && ++*tries < 300)
            return;
        // Stopping on the first tick that finds a dialog, or after the last try, means act runs at
        // most once per whenModal call.
        timer->stop();
        timer->deleteLater();
        if (!d)
            return;
        // seen counts only dialogs that were actually handled, so a caller can prove that no
        // dialog appeared.
        if (seen)
            ++*seen;
        act(d);
        // If act left the dialog open, rejecting it ends the dialog's local event loop so the
        // trigger or show call in the test can return.
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    timer->start(10);
}

void flushDeletes()
{
    // DeferredDelete events normally run only from the event loop; sending them here completes
    // pending deleteLater calls, so QPointer checks see freed widgets at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList backups(const AppSettings &s)
{
    // Lists plain files in the Backup folder under appPath; exitQuestion compares their number
    // with the copies it expects from closing the window.
    return QDir(s.appPath + "Backup").entryList(QDir::Files);
}

} // namespace

// The main window, its home page and dialogs, driven offscreen.
class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after every test function, and for data-driven tests
    // before and after every row.
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void separators();
    void everyPageRightHasMenuItem();
    void captionAndStatusBar();
    void availability_data();
    void availability();
    void rights_data();
    void rights();
    void onePagePerKind();
    void closingPages();
    void homePage();
    void exitQuestion_data();
    void exitQuestion();
    void restartAfterNo();
    void lockBox();
    void lockHidesPages();
    void help_data();
    void help();
    void deliveredHelp();
    void menuDialogs_data();
    void menuDialogs();
    void editionSwitch();
    void ownPasswordTwice();
    void hintQuestion();
    void firstRunTip_data();
    void firstRunTip();
    void stockWarning();

private:
    // Finds a child of type T by its Latin-1 object name; it returns null when there is none, and
    // the callers use the result directly.
    template<typename T> T *child(QObject *w, const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }
    QToolButton *homeButton(TfrmMain &w, const QString &caption);
    std::unique_ptr<TestAccountSet> m_set;
    // Menu names this test added to the global PageRegistry; cleanup removes them so one test's
    // pages never appear in the next.
    QStringList m_registered;
    void registerPage(const QString &menuName, const QString &form, const QString &title);
};

void TstMainWindow::init()
{
    // A new SQLite account set per test keeps database changes such as passwords and rights rows
    // from carrying over.
    m_set = std::make_unique<TestAccountSet>(DbKind::Sqlite);
    AppSettings &s = m_set->settings();
    s.currentDBName = QStringLiteral("默认账套");
    // firstRunTip sets this to 0 to make the tip appear and expects it back at 1 afterwards.
    s.firstRun = 1;
    // The status bar, the password dialogs and the hint-question dialog read the operator from
    // CurrentUser.
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("超级管理员")};
}

void TstMainWindow::cleanup()
{
    // Registrations go first, then queued deletions run while the account set still exists, and
    // only then is the set dropped.
    for (const QString &name : std::as_const(m_registered))
        PageRegistry::remove(name);
    m_registered.clear();
    flushDeletes();
    m_set.reset();
    CurrentUser() = {};
}

void TstMainWindow::registerPage(const QString &menuName, const QString &form, const QString &title)
{
    // The factory ignores its parent argument; form and title are captured by value, so they stay
    // valid after registerPage returns.
    PageRegistry::add(menuName, [form, title](QWidget *) { return testPage(form, title); });
    m_registered << menuName;
}

QToolButton *TstMainWindow::homeButton(TfrmMain &w, const QString &caption)
{
    // The first button whose text equals the caption wins; nullptr when none matches.
    for (QToolButton *b : w.homePage()->buttons())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TstMainWindow::menuItems_data()
{
    // The menu column holds the object name of the QMenu that must contain the action, or is empty
    // for an entry of the menu bar itself.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("visible");
    QTest::newRow("top") << "N38" << "【系统管理】" << "" << true;
    QTest::newRow("sales issue") << "mmSXCH" << "销售出库单管理" << "N31" << true;
    QTest::newRow("warehouses, mixed case") << "mmCkInfo" << "存货仓库管理" << "N15" << true;
    QTest::newRow("comma caption") << "mmCustomClass" << "客户,供应商分类" << "N15" << true;
    QTest::newRow("lock") << "N12" << "锁定系统" << "N38" << true;
    QTest::newRow("last stats item") << "mmFKDJCount" << "采购付款统计报表" << "N21" << true;
    // N3 and N4 exist but are hidden; editionSwitch still triggers them directly.
    QTest::newRow("upgrade hidden") << "N3" << "升级到网络版" << "N57" << false;
    QTest::newRow("downgrade hidden") << "N4" << "转换到单机版" << "N57" << false;
    QTest::newRow("about") << "N65" << "关于..." << "N57" << true;
}

void TstMainWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    QFETCH(bool, visible);
    TfrmMain w(m_set->dm());
    // findChild searches recursively, so the action is found wherever it sits in the menu tree.
    auto *a = w.findChild<QAction *>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->isVisible(), visible);
    // An empty menu column means a top-level entry, which must be one of the menu bar's own
    // actions.
    if (!menu.isEmpty()) {
        auto *m = w.menuBar()->findChild<QMenu *>(menu);
        QVERIFY(m);
        QVERIFY(m->actions().contains(a));
    } else {
        QVERIFY(w.menuBar()->actions().contains(a));
    }
}

void TstMainWindow::separators()
{
    TfrmMain w(m_set->dm());
    // Every separator stands after one of these items, in this order.
    const QStringList after = {"mmNetConn", "mmModPas", "mmReBuildData", "mmClose", "mmEmp", "mmSpInfo",
                               "mmPrintBarCode", "mmCKTH", "mmPosBill", "mmPosMonth", "mmInOutType", "mmKCPD",
                               "mmYfMoney", "mmCKFK", "mmYfCount", "mmSXTHDetail", "mmCKDBDetail",
                               "mmCustomSaleReport", "mmEmpSaleLR", "mmCKTHCount", "mmSXTHCount", "mmSPCKCount",
                               "N40", "N4"};
    // found gathers the name of the item before each separator in menu order; hidden gathers those
    // whose separator is not visible.
    QStringList found;
    QStringList hidden;
    QStringList topNames;
    for (QAction *top : w.menuBar()->actions()) {
        topNames << top->objectName();
        const QList<QAction *> items = top->menu()->actions();
        // Starting at 1 gives every separator a predecessor; a separator at index 0 would not be
        // recorded.
        for (int i = 1; i < items.size(); ++i) {
            if (!items[i]->isSeparator())
                continue;
            found << items[i - 1]->objectName();
            if (!items[i]->isVisible())
                hidden << items[i - 1]->objectName();
        }
    }
    QCOMPARE(found, after);
    // Only the separator after N40 is hidden; the one after N4 is visible even though N4 itself is
    // hidden, as menuItems shows.
    QCOMPARE(hidden, QStringList{"N40"});
    QCOMPARE(topNames, (QStringList{"N38", "N15", "N31", "N19", "N49", "N6", "N8", "N21", "N57"}));
}

void TstMainWindow::everyPageRightHasMenuItem()
{
    TfrmMain w(m_set->dm());
    // Each catalogue row with ifForm 1 needs an action of the same name; rows with any other
    // ifForm value are skipped, and enName is read as UTF-8.
    for (const FunModuleRow &r : funModuleCatalog()) {
        if (r.ifForm != 1)
            continue;
        const QString name = QString::fromUtf8(r.enName);
        QVERIFY2(w.findChild<QAction *>(name), qPrintable(name));
    }
}

void TstMainWindow::captionAndStatusBar()
{
    TfrmMain w(m_set->dm());
    QCOMPARE(w.windowTitle(), QStringLiteral("翎拓服装进销存 1.0"));
    QStringList panels;
    // The four panels are named sbMainPanel0 to sbMainPanel3 and are read in that order.
    for (int i = 0; i < 4; ++i)
        panels << w.statusBar()->findChild<QLabel *>(QStringLiteral("sbMainPanel%1").arg(i))->text();
    QCOMPARE(panels, (QStringList{"当前帐套：默认账套", "操作员：[admin]超级管理员", "程序版本号：1.0.0.0", "单机版"}));
    // dbType is changed only after the first window exists, so the second window, built
    // afterwards, is the one expected to show the network-edition text.
    m_set->settings().dbType = 929;
    TfrmMain network(m_set->dm());
    QCOMPARE(network.statusBar()->findChild<QLabel *>("sbMainPanel3")->text(), QStringLiteral("网络版"));
}

void TstMainWindow::availability_data()
{
    // A row's enabled value is whether the item can work in this build; rows named "not built"
    // expect the item disabled.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("page not built") << "mmSXCH" << false;
    QTest::newRow("list dialog not built") << "mmPinPai" << false;
    QTest::newRow("settings not built") << "mmSysSet" << false;
    QTest::newRow("backup not built") << "mmBackup" << false;
    QTest::newRow("register not built") << "mmPos" << false;
    QTest::newRow("hint question") << "mmModWen" << true;
    QTest::newRow("own password") << "mmModPas" << true;
    QTest::newRow("close all") << "mmClose" << true;
    QTest::newRow("restart") << "N18" << true;
    QTest::newRow("lock") << "N12" << true;
    QTest::newRow("exit") << "mmOut" << true;
    QTest::newRow("about") << "N65" << true;
    QTest::newRow("embedded: no server to set") << "mmNetConn" << true;
    QTest::newRow("top menu") << "N6" << true;
}

void TstMainWindow::availability()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    TfrmMain w(m_set->dm());
    // The action's enabled state and isAvailable must agree, and isAllowed holds for every row, so
    // any disabled item here comes from availability, not rights.
    QCOMPARE(w.menuItem(name)->isEnabled(), enabled);
    QCOMPARE(w.isAvailable(name), enabled);
    QVERIFY(w.isAllowed(name));
    // A home button for it is disabled just the same, and says nothing.
    for (QToolButton *b : w.homePage()->buttons()) {
        if (b->objectName() != name)
            continue;
        QCOMPARE(b->isEnabled(), enabled);
    }
}

void TstMainWindow::rights_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("allowed");
    // %1 takes the module name; the statement sets CanPop to 0 on admin's row for that module.
    const QString deny = "UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = 'admin' AND ModuleEnName = '%1'";
    // registered decides whether a page factory is added before the window is built; the action is
    // expected enabled only when both available and allowed hold.
    QTest::newRow("denied page") << deny.arg("mmSXCH") << "mmSXCH" << true << true << false;
    QTest::newRow("denied dialog") << deny.arg("mmModPas") << "mmModPas" << false << true << false;
    QTest::newRow("denied, not built") << deny.arg("mmViewStock") << "mmViewStock" << false << false << false;
    // The stored module name is upper-cased, and the item is still denied, so the rights lookup
    // ignores case.
    QTest::newRow("name case ignored")
        << "UPDATE ZlUserModule SET ModuleEnName = 'MMCKINFO', CanPop = 0 WHERE ModuleEnName = 'mmCkInfo'"
        << "mmCkInfo" << true << true << false;
    // CanPop 2 denies just as 0 does: only the value 1 grants.
    QTest::newRow("only 1 grants")
        << "UPDATE ZlUserModule SET CanPop = 2 WHERE ModuleEnName = 'mmSXTH'" << "mmSXTH" << true << true << false;
    // The inserted row has IfForm 0 and CanPop 0, yet mmColor stays allowed, so rows with IfForm 0
    // do not take part in the rights check.
    QTest::newRow("control row does not count")
        << "INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
           "VALUES ('admin', 99901, 303, 'mmColor', '颜色', 0, 0)"
        << "mmColor" << true << true << true;
    // A denying row for user code u2 does not affect admin.
    QTest::newRow("other operator's row")
        << "INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
           "VALUES ('u2', 209, 200, 'mmSize', '尺码', 1, 0)"
        << "mmSize" << true << true << true;
    // With admin's row deleted, the item stays allowed.
    QTest::newRow("no row keeps its state")
        << "DELETE FROM ZlUserModule WHERE ModuleEnName = 'mmEmp'" << "mmEmp" << true << true << true;
}

void TstMainWindow::rights()
{
    QFETCH(QString, setup);
    QFETCH(QString, item);
    QFETCH(bool, registered);
    QFETCH(bool, available);
    QFETCH(bool, allowed);
    RecordingDialogs dialogs;
    // The setup SQL runs before TfrmMain is constructed, so the window starts from the altered
    // rights table.
    m_set->dm().exec(setup);
    if (registered)
        registerPage(item, "frmTest", "测试页面");
    TfrmMain w(m_set->dm());
    QAction *a = w.menuItem(item);
    QCOMPARE(w.isAvailable(item), available);
    QCOMPARE(w.isAllowed(item), allowed);
    QCOMPARE(a->isEnabled(), available && allowed);
    for (QToolButton *b : w.homePage()->buttons()) {
        if (b->objectName() != item)
            continue;
        // A home button follows availability only: a denied but available button stays enabled and
        // answers a click with a message instead of a page.
        QCOMPARE(b->isEnabled(), available);
        if (!b->isEnabled())
            continue;
        dialogs.clear();
        if (!allowed) {
            b->click();
            QCOMPARE(dialogs.texts(), QStringList{"对不起，您没有查看该应用的权限，请与管理员联系。"});
            QCOMPARE(dialogs.messages.last().caption, QStringLiteral("友情提示"));
            // A denied click adds no tab, so only the home page remains; an allowed, registered
            // click adds exactly one.
            QCOMPARE(w.mainPage()->count(), 1);
        } else if (registered) {
            b->click();
            QVERIFY(dialogs.messages.isEmpty());
            QCOMPARE(w.mainPage()->count(), 2);
        }
    }
}

void TstMainWindow::onePagePerKind()
{
    // The title has surrounding spaces, and the tab text checked below has none, so the window
    // trims page titles for its tabs.
    registerPage("mmColor", "frmZlColor", " 商品颜色管理 ");
    registerPage("mmSize", "frmSize", "商品尺码管理");
    TfrmMain w(m_set->dm());
    w.resize(1000, 700);
    w.show();
    QTabWidget *tabs = w.mainPage();
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("软件首页"));

    // Triggering builds the page through the registry, adds it as the second tab and makes it
    // current.
    w.menuItem("mmColor")->trigger();
    QWidget *colour = w.page("mmColor");
    QVERIFY(colour);
    QCOMPARE(colour->objectName(), QStringLiteral("frmZlColor"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("商品颜色管理"));
    w.menuItem("mmSize")->trigger();
    // Tabs are now home, colour and size, so the newly opened size page sits at index 2.
    QCOMPARE(tabs->currentIndex(), 2);
    // The second choice of the same item brings the open page back.
    w.menuItem("mmColor")->trigger();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(w.page("mmColor"), colour);
    QCOMPARE(tabs->currentWidget(), colour);
    // ShowMPIForm matches the item name regardless of case and returns the open page without
    // adding a tab.
    QCOMPARE(w.ShowMPIForm("MMCOLOR"), colour);
    QCOMPARE(tabs->count(), 3);

    QPointer<QWidget> a = colour;
    QPointer<QWidget> b = w.page("mmSize");
    // mmClose removes every tab but the home page; the widgets are freed through deleteLater, so
    // the QPointers clear only after flushDeletes.
    w.menuItem("mmClose")->trigger();
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->currentWidget(), w.homePage());
    flushDeletes();
    QVERIFY(!a);
    QVERIFY(!b);
    QVERIFY(!w.page("mmColor"));
    // Opening it again makes a new page.
    QVERIFY(w.ShowMPIForm("mmColor"));
    QCOMPARE(tabs->count(), 2);
    // mmSXCH has no factory in this test, so ShowMPIForm returns null and the tab count stays at
    // 2.
    QVERIFY(!w.ShowMPIForm("mmSXCH"));
    QCOMPARE(tabs->count(), 2);
}

void TstMainWindow::closingPages()
{
    registerPage("mmColor", "frmZlColor", "商品颜色管理");
    registerPage("mmSize", "frmSize", "商品尺码管理");
    registerPage("mmBank", "frmZlBank", "银行帐户管理");
    // StubbornPage needs its own factory, so it is added directly and still recorded in
    // m_registered for cleanup.
    PageRegistry::add("mmFeeClass", [](QWidget *) {
        auto *p = new StubbornPage;
        p->setObjectName("frmZlFeeClass");
        p->setWindowTitle("费用项目设置");
        return p;
    });
    m_registered << "mmFeeClass";
    TfrmMain w(m_set->dm());
    w.resize(1000, 700);
    w.show();
    QTabWidget *tabs = w.mainPage();
    // The tabs become home 0, colour 1, fee class 2, size 3 and bank 4, with bank current as the
    // last one opened.
    for (const char *name : {"mmColor", "mmFeeClass", "mmSize", "mmBank"})
        w.ShowMPIForm(name);
    QCOMPARE(tabs->count(), 5);

    // Closing a tab that is not the active one activates the tab before it.
    QPointer<QWidget> size = w.page("mmSize");
    // Closing index 3 while index 4 is active leaves fee class, the old index 2, current.
    emit tabs->tabCloseRequested(3);
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentWidget(), w.page("mmFeeClass"));
    flushDeletes();
    QVERIFY(!size);

    // A page that closes itself leaves the strip when it is freed.
    QPointer<QWidget> bank = w.page("mmBank");
    // The tab of a page that closes itself goes away only once the widget is destroyed, hence
    // flushDeletes before counting.
    bank->close();
    flushDeletes();
    QVERIFY(!bank);
    QCOMPARE(tabs->count(), 3);

    // Double-click on the strip asks the active page to close.
    w.ShowMPIForm("mmColor");
    QTabBar *bar = tabs->tabBar();
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->currentIndex()).center());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentWidget(), w.homePage());

    // The page that refuses stays, and so does the home page.
    w.closeAllPages();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0), w.homePage());
    QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("frmZlFeeClass"));
    tabs->setCurrentIndex(0);
    // Double-clicking the home tab removes nothing, and the home page refuses close() itself.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(tabs->count(), 2);
    QVERIFY(!w.homePage()->close());
}

void TstMainWindow::homePage()
{
    RecordingDialogs dialogs;
    TfrmMain w(m_set->dm());
    // uiPage is the inner tab widget that holds the sections of buttons.
    QTabWidget *ui = w.homePage()->uiPage();
    QStringList captions;
    for (int i = 0; i < ui->count(); ++i)
        captions << ui->tabText(i);
    QCOMPARE(captions, (QStringList{" 基础资料 ", " 进货管理 ", " 销售管理 ", " 仓库管理 ", " 财务管理 ", " 明细报表 ",
                                    " 统计报表 ", " 系统设置 "}));
    // The home page opens on the third section, index 2.
    QCOMPARE(ui->currentIndex(), 2);
    QCOMPARE(ui->tabBar()->tabRect(0).size(), QSize(100, 35));
    // Every button stands for an existing menu item.
    QCOMPARE(w.homePage()->buttons().size(), 12 + 6 + 6 + 6 + 10 + 12 + 14 + 8);
    for (QToolButton *b : w.homePage()->buttons())
        QVERIFY2(w.menuItem(b->objectName()), qPrintable(b->objectName()));
    // Each button's object name is the name of the menu item it stands for.
    QCOMPARE(homeButton(w, "销售开单")->objectName(), QStringLiteral("mmSXCH"));
    QCOMPARE(homeButton(w, "收户余额表")->objectName(), QStringLiteral("mmBankView"));

    // "退出系统" is the menu's exit: the question comes.
    w.show();
    // No answer is queued for the exit question, and the window stays visible afterwards.
    homeButton(w, "退出系统")->click();
    QCOMPARE(dialogs.texts(), QStringList{"是否真的要退出翎拓服装进销存？"});
    QVERIFY(w.isVisible());
    dialogs.clear();
    // The item is enabled with the embedded database, and triggering it only shows a message.
    w.menuItem("mmNetConn")->trigger();
    QCOMPARE(dialogs.texts(), QStringList{"单机版不需要设置服务器连接设置。"});
}

void TstMainWindow::exitQuestion_data()
{
    QTest::addColumn<int>("dbType");
    QTest::addColumn<int>("outIfTip");
    QTest::addColumn<int>("autoBackup");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("backups");
    // Row one: the question is asked, answered No, the window stays open, and one backup file is
    // still written. Row four: dbType 929 with autoBackup 1 writes none.
    QTest::newRow("No keeps it open, backup still runs") << 326 << 0 << 1 << false << true << false << 1;
    QTest::newRow("Yes closes, no backup wanted") << 326 << 0 << 0 << true << true << true << 0;
    QTest::newRow("OutIfTip skips the question") << 326 << 1 << 1 << false << false << true << 1;
    QTest::newRow("network edition never copies") << 929 << 1 << 1 << false << false << true << 0;
}

void TstMainWindow::exitQuestion()
{
    QFETCH(int, dbType);
    QFETCH(int, outIfTip);
    QFETCH(int, autoBackup);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(int, backups);
    RecordingDialogs dialogs;
    AppSettings &s = m_set->settings();
    s.dbType = dbType;
    s.outIfTip = outIfTip;
    s.autoBackup = autoBackup;
    TfrmMain w(m_set->dm());
    w.show();
    // The queued answer is given to the exit question when it is asked.
    dialogs.answers = {answer};
    // close() returns whether the close event was accepted.
    QCOMPARE(w.close(), closed);
    QCOMPARE(w.isVisible(), !closed);
    QCOMPARE(dialogs.texts(), asked ? QStringList{"是否真的要退出翎拓服装进销存？"} : QStringList{});
    if (asked)
        QCOMPARE(dialogs.messages.first().caption, QStringLiteral("系统询问"));
    QCOMPARE(::backups(s).size(), backups);
    // The account set is usable again after the copy.
    QCOMPARE(m_set->dm().scalar("SELECT COUNT(*) FROM ZlUserInfo").toInt(), 1);
}

void TstMainWindow::restartAfterNo()
{
    RecordingDialogs dialogs;
    TfrmMain w(m_set->dm());
    w.show();
    QString program;
    int launched = 0;
    // The restarter hook records the launch instead of starting a process.
    w.setRestarter([&](const QString &p, const QStringList &) {
        program = p;
        ++launched;
    });
    // Answering No to the exit question still leads to exactly one launch, and the window stays
    // open.
    dialogs.answers = {false};
    w.menuItem("N18")->trigger();
    QCOMPARE(dialogs.texts(), QStringList{"是否真的要退出翎拓服装进销存？"});
    QCOMPARE(launched, 1);
    QCOMPARE(program, QCoreApplication::applicationFilePath());
    // The window stayed open, so it keeps a working connection.
    QVERIFY(w.isVisible());
    QVERIFY(m_set->dm().isOpen());
}

void TstMainWindow::lockBox()
{
    RecordingDialogs dialogs;
    // The stored password is the hash of "Abc", so the lock box has a password to compare against.
    m_set->dm().exec("UPDATE ZlUserInfo SET UserPassWord = ? WHERE UserCode = 'admin'", {PasswordHash::hash("Abc")});
    TfrmLockSys lock(m_set->dm());
    lock.show();
    QCOMPARE(lock.windowTitle(), QStringLiteral("系统锁定"));
    auto *edit = child<QLineEdit>(&lock, "edtPWD");
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // "abc" differs from "Abc" only in case, and it is rejected, so the comparison is
    // case-sensitive.
    edit->setText("abc");
    lock.btnOKClick();
    QCOMPARE(dialogs.texts(), QStringList{"当前用户密码错误，不能解锁，请输入正确的密码！"});
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统警告"));
    // After a wrong password the entry is selected, ready to be typed over.
    QCOMPARE(edit->selectedText(), QStringLiteral("abc"));
    QVERIFY(lock.isVisible());
    // No way out but the password or leaving the program.
    dialogs.clear();
    // Escape and close() are both refused, and each shows the same hint, giving two messages.
    QTest::keyClick(&lock, Qt::Key_Escape);
    QVERIFY(!lock.close());
    QCOMPARE(dialogs.texts(), (QStringList{"请输入正确的密码解锁。", "请输入正确的密码解锁。"}));
    QVERIFY(lock.isVisible());
    dialogs.clear();
    // Answering No to the exit question leaves the lock box open.
    dialogs.answers = {false};
    lock.btnExitClick();
    QCOMPARE(dialogs.texts(), QStringList{"退出系统吗？"});
    QVERIFY(lock.isVisible());
    // " Abc " unlocks, so surrounding spaces are trimmed before the comparison.
    edit->setText(" Abc ");
    lock.btnOKClick();
    QVERIFY(!lock.isVisible());
    QCOMPARE(lock.result(), int(QDialog::Accepted));

    TfrmLockSys again(m_set->dm());
    again.show();
    dialogs.answers = {true};
    again.btnExitClick();
    // Answering Yes ends the dialog with the result ExitProgram instead of Accepted or Rejected.
    QCOMPARE(again.result(), int(TfrmLockSys::ExitProgram));
}

void TstMainWindow::lockHidesPages()
{
    RecordingDialogs dialogs;
    m_set->dm().exec("UPDATE ZlUserInfo SET UserPassWord = ? WHERE UserCode = 'admin'", {PasswordHash::hash("Abc")});
    registerPage("mmSpInfo", "frmZlSp", "商品资料管理");
    TfrmMain w(m_set->dm());
    w.resize(800, 500);
    w.show();
    // Waiting until the window is exposed makes the visibility checks below reflect a real shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowMPIForm("mmSpInfo");
    QVERIFY(w.mainPage()->isVisible());
    bool hiddenWhileLocked = false, hiddenAfterWrongPassword = false;
    // The lock box is modal, so the checks run inside its event loop: pages hidden while locked,
    // still hidden after a wrong password, then unlocked with the right one.
    whenModal(&w, [&](QDialog *d) {
        hiddenWhileLocked = !w.mainPage()->isVisible() && !w.page("mmSpInfo")->isVisible();
        // When the screenshot variable is set, the box is drawn centred over the window; for
        // example, an 800-pixel-wide window and a 300-pixel box put it at x = 250.
        if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS")) {
            QPixmap shot = w.grab();
            const QPixmap box = d->grab();
            QPainter p(&shot);
            p.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
            p.end();
            shot.save(qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/locked.png");
        }
        d->findChild<QLineEdit *>("edtPWD")->setText("wrong");
        // Calling btnOKClick by name needs it to be a slot or invokable method of the dialog.
        QMetaObject::invokeMethod(d, "btnOKClick");
        hiddenAfterWrongPassword = !w.mainPage()->isVisible();
        d->findChild<QLineEdit *>("edtPWD")->setText("Abc");
        QMetaObject::invokeMethod(d, "btnOKClick");
    });
    // trigger returns only after the modal lock box has closed.
    w.menuItem("N12")->trigger();
    QVERIFY(hiddenWhileLocked);
    QVERIFY(hiddenAfterWrongPassword);
    // The right password brings the pages back as they were.
    QVERIFY(w.mainPage()->isVisible());
    QCOMPARE(w.mainPage()->currentWidget(), w.page("mmSpInfo"));
    QVERIFY(w.page("mmSpInfo")->isVisible());
    QCOMPARE(dialogs.texts(), QStringList{"当前用户密码错误，不能解锁，请输入正确的密码！"});
}

void TstMainWindow::help_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("messages");
    // taken is what the launcher reports; when it is false, the expected message is the NoProgram
    // text filled with the help file's path.
    QTest::newRow("browser opens it") << true << QStringList{};
    QTest::newRow("no program for it") << false
                                       << QStringList{DesktopFiles::NoProgram.arg(Resources::path("Help/index.html"))};
}

void TstMainWindow::help()
{
    QFETCH(bool, taken);
    QFETCH(QStringList, messages);
    RecordingDialogs dialogs;
    m_set->settings().helpFile = Resources::path("Help/index.html");
    QList<QUrl> asked;
    // The launcher hook replaces opening the URL on the desktop; it is reset before the
    // comparisons, so a failing check does not leave it installed for later tests.
    DesktopFiles::setLauncher([&](const QUrl &url) {
        asked << url;
        return taken;
    });
    TfrmMain w(m_set->dm());
    w.menuItem("N40")->trigger();
    DesktopFiles::setLauncher({});
    QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(Resources::path("Help/index.html"))});
    QCOMPARE(dialogs.texts(), messages);
}

void TstMainWindow::deliveredHelp()
{
    // Plain pages that open anywhere: no scripts, nothing fetched from elsewhere, and
    // every link leads to a page and a place that exist.
    const QDir dir(Resources::path("Help"));
    // Only .html files directly in the Help folder are read and checked.
    const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    QVERIFY(pages.contains("index.html"));
    QHash<QString, QString> texts;
    for (const QString &page : pages) {
        QFile f(dir.filePath(page));
        QVERIFY(f.open(QIODevice::ReadOnly));
        texts.insert(page, QString::fromUtf8(f.readAll()));
    }
    // Captures double-quoted href and src values; single-quoted or unquoted attributes are not
    // matched.
    const QRegularExpression link(R"re((?:href|src)\s*=\s*"([^"]*)")re");
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString &text = it.value();
        QVERIFY2(!text.contains("<script", Qt::CaseInsensitive), qPrintable(it.key()));
        QVERIFY2(!text.contains("@import", Qt::CaseInsensitive), qPrintable(it.key()));
        QVERIFY2(text.contains(R"(<meta charset="utf-8">)", Qt::CaseInsensitive), qPrintable(it.key()));
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            // A colon or a leading "//" marks a scheme or network path, and either fails the
            // check.
            QVERIFY2(!target.contains(':') && !target.startsWith("//"), qPrintable(it.key() + ": " + target));
            // The target splits at the first '#': "menus.html#sales" gives file "menus.html" and
            // anchor "sales"; "#top" has an empty file and points into the same page.
            const QString file = target.section('#', 0, 0);
            const QString anchor = target.section('#', 1);
            const QString page = file.isEmpty() ? it.key() : file;
            QVERIFY2(file.isEmpty() || QFileInfo::exists(dir.filePath(file)), qPrintable(it.key() + ": " + target));
            // The anchor must appear literally as id="..." in the target page, and that page must
            // be one of the loaded files, since value() gives an empty text otherwise.
            if (!anchor.isEmpty())
                QVERIFY2(texts.value(page).contains(QString(R"(id="%1")").arg(anchor)), qPrintable(it.key() + ": " + target));
        }
    }
    // The menu page describes every group and every item the menu shows.
    const QString menus = texts.value("menus.html");
    // Every group caption must appear in menus.html; hidden items are exempt, and visible ones
    // must appear as a table cell.
    for (const MainMenu::Menu &m : MainMenu::menus()) {
        QVERIFY2(menus.contains(QString::fromUtf8(m.caption)), m.caption);
        for (const MainMenu::Item &i : m.items) {
            if (!i.hidden)
                QVERIFY2(menus.contains("<td>" + QString::fromUtf8(i.caption) + "</td>"), i.caption);
        }
    }
}

void TstMainWindow::menuDialogs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("lock") << "N12" << "frmLockSys" << "系统锁定";
    QTest::newRow("own password") << "mmModPas" << "frmModPWD" << "修改当前用户密码";
    QTest::newRow("hint question") << "mmModWen" << "frmModWenTi" << "修改当前操作员的密码提示问题";
    QTest::newRow("about") << "N65" << "frmAbout" << "关于...";
}

void TstMainWindow::menuDialogs()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    RecordingDialogs dialogs;
    TfrmMain w(m_set->dm());
    w.show();
    QString seenForm, seenCaption;
    // The watch records the dialog's object name and title, and then rejects the dialog, because
    // it is left open.
    whenModal(&w, [&](QDialog *d) {
        seenForm = d->objectName();
        seenCaption = d->windowTitle();
    });
    w.menuItem(item)->trigger();
    QCOMPARE(seenForm, form);
    QCOMPARE(seenCaption, caption);
    // Leaving a dialog leaves the account set open.
    QVERIFY(m_set->dm().isOpen());
    QVERIFY(w.isVisible());
}

void TstMainWindow::editionSwitch()
{
    RecordingDialogs dialogs;
    TfrmMain w(m_set->dm());
    // The edition choice is written to the SysSet file at this path.
    const QString ini = m_set->settings().sysSetPath();
    dialogs.answers = {false};
    w.menuItem("N3")->trigger();
    // After the first answer, No, DBType in the file reads as an empty string.
    QCOMPARE(IniFile(ini).readString("SysSet", "DBType"), QString());
    dialogs.answers = {true};
    w.menuItem("N3")->trigger();
    QCOMPARE(IniFile(ini).readInteger("SysSet", "DBType", 0), 929);
    dialogs.answers = {true};
    w.menuItem("N4")->trigger();
    QCOMPARE(IniFile(ini).readInteger("SysSet", "DBType", 0), 326);
    // Five messages: the upgrade question twice (No, then Yes), the upgrade success, the downgrade
    // question and its success.
    QCOMPARE(dialogs.texts(),
             (QStringList{"提示：升级到网络版之前请您确认是否已经联系了翎拓软件并获得了网络版服务器端管理程序,是否现在就升级？",
                          "提示：升级到网络版之前请您确认是否已经联系了翎拓软件并获得了网络版服务器端管理程序,是否现在就升级？",
                          "已成功升级到网络版，请重新启动软件。",
                          "提示：转换到单机版后数据不会自动同步，需重新录入，是否现在就转换？",
                          "已成功转换为单机版，请重新启动软件。"}));
    // The running program keeps its edition until the restart.
    QCOMPARE(m_set->settings().dbType, 326);
}

void TstMainWindow::ownPasswordTwice()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    {
        // The first dialog is scoped so it is destroyed before the second one is built.
        TfrmModPWD d(dm);
        QCOMPARE(d.windowTitle(), QStringLiteral("修改当前用户密码"));
        QCOMPARE(child<QLineEdit>(&d, "edtCurUser")->text(), QStringLiteral("admin"));
        QCOMPARE(child<QLineEdit>(&d, "edtUserName")->text(), QStringLiteral("超级管理员"));
        for (const char *name : {"edtOldPWD", "edtNewPWD", "edtNewPWD2"})
            QCOMPARE(child<QLineEdit>(&d, name)->echoMode(), QLineEdit::Password);
        // The old-password field is left empty and the save still succeeds, so the starting
        // password matches an empty entry.
        child<QLineEdit>(&d, "edtNewPWD")->setText("a1");
        child<QLineEdit>(&d, "edtNewPWD2")->setText("a1");
        d.show();
        d.btnSaveClick();
        QCOMPARE(dialogs.texts(), QStringList{"已成功修改当前用户密码，请您记住新密码。"});
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    dialogs.clear();
    TfrmModPWD d(dm);
    d.show();
    // The first change counts: the old empty password is gone.
    d.btnSaveClick();
    child<QLineEdit>(&d, "edtOldPWD")->setText("a1");
    child<QLineEdit>(&d, "edtNewPWD")->setText("b2");
    child<QLineEdit>(&d, "edtNewPWD2")->setText("b3");
    d.btnSaveClick();
    // When the two new passwords differ, the second one is selected for retyping.
    QCOMPARE(child<QLineEdit>(&d, "edtNewPWD2")->selectedText(), QStringLiteral("b3"));
    child<QLineEdit>(&d, "edtNewPWD2")->setText("b2");
    d.btnSaveClick();
    QCOMPARE(dialogs.texts(), (QStringList{"旧密码不正确。", "两次输入的新密码不一致，请重新输入。",
                                           "已成功修改当前用户密码，请您记住新密码。"}));
    // The stored password now matches "b2" and no longer "a1".
    QVERIFY(Login::passwordMatches(dm, "admin", "b2"));
    QVERIFY(!Login::passwordMatches(dm, "admin", "a1"));
}

void TstMainWindow::hintQuestion()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    {
        TfrmModWenTi d(dm);
        QCOMPARE(d.windowTitle(), QStringLiteral("修改当前操作员的密码提示问题"));
        QCOMPARE(child<QLineEdit>(&d, "edtCode")->text(), QStringLiteral("admin)超级管理员"));
        auto *fresh = child<QComboBox>(&d, "cbbNewWenTi");
        QVERIFY(fresh->isEditable());
        QStringList offered;
        for (int i = 0; i < fresh->count(); ++i)
            offered << fresh->itemText(i);
        // The editable combo offers Login::hintQuestions in the same order.
        QCOMPARE(offered, Login::hintQuestions());
        child<QLineEdit>(&d, "edtPassword")->setText("wrong");
        // A wrong password is refused with the message below, and the dialog stays usable for the
        // next attempt.
        d.btnOKClick();
        QCOMPARE(dialogs.texts(), QStringList{"密码或密码提示问题错误，请重新输入。"});
        child<QLineEdit>(&d, "edtPassword")->clear();
        // A question of his own, typed.
        fresh->setEditText("我的第一辆车");
        child<QLineEdit>(&d, "edtNewDaan")->setText("永久");
        d.show();
        d.btnOKClick();
        QCOMPARE(dialogs.lastText(), QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
        QCOMPARE(dialogs.messages.last().caption, QStringLiteral("友情提示"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    TfrmModWenTi d(dm);
    // A new dialog shows the saved question as the current one.
    QCOMPARE(child<QComboBox>(&d, "cbbOldWenTi")->currentText(), QStringLiteral("我的第一辆车"));

    dialogs.clear();
    // With no current operator the dialog refuses to act and says so.
    CurrentUser() = {};
    TfrmModWenTi nobody(dm);
    nobody.btnOKClick();
    QCOMPARE(dialogs.texts(), QStringList{"当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"});
}

void TstMainWindow::firstRunTip_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("messages");
    // Ticked writes FirstRun "1", unticked leaves it empty, and the help button also reports the
    // missing help file.
    QTest::newRow("ticked, closed") << true << "btnClose" << "1" << QStringList{};
    QTest::newRow("left empty: again next start") << false << "btnClose" << "" << QStringList{};
    QTest::newRow("help") << true << "btnHelp" << "1" << QStringList{"没有找到帮助文件：/nonexistent/Help.html"};
}

void TstMainWindow::firstRunTip()
{
    QFETCH(bool, tick);
    QFETCH(QString, button);
    QFETCH(QString, written);
    QFETCH(QStringList, messages);
    RecordingDialogs dialogs;
    AppSettings &s = m_set->settings();
    // firstRun 0 makes the tip appear; afterwards it is 1 in memory whatever the tick, while the
    // file changes only when ticked.
    s.firstRun = 0;
    s.helpFile = "/nonexistent/Help.html";
    TfrmMain w(m_set->dm());
    int shown = 0;
    QString title;
    const auto act = [&](QDialog *d) {
        title = d->windowTitle();
        d->findChild<QCheckBox *>("chkNoShow")->setChecked(tick);
        d->findChild<QPushButton *>(button)->click();
    };
    whenModal(&w, act, &shown);
    // firstShow opens the tip modally; whenModal ticks the box, clicks the chosen button and
    // counts the dialog.
    w.firstShow();
    QCOMPARE(shown, 1);
    QCOMPARE(title, QStringLiteral("提示"));
    QCOMPARE(s.firstRun, 1);
    QCOMPARE(IniFile(s.sysSetPath()).readString("SysSet", "FirstRun"), written);
    QCOMPARE(dialogs.texts(), messages);
    // Once per run: a second call shows nothing.
    whenModal(&w, act, &shown);
    w.firstShow();
    // The short wait gives the second watch time to find a dialog; shown staying at 1 means none
    // appeared.
    QTest::qWait(50);
    QCOMPARE(shown, 1);
}

void TstMainWindow::stockWarning()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    AppSettings &s = m_set->settings();
    // startWarning 1 asks for the stock check when the window is first shown.
    s.startWarning = 1;
    {
        // Nothing out of its limits: no window.
        TfrmMain w(dm);
        int shown = 0;
        // The hook replaces the stock warning window and is told its parent widget.
        w.setStockWarningWindow([&](QWidget *) { ++shown; });
        w.firstShow();
        QCOMPARE(shown, 0);
        QCOMPARE(s.startWarning, 1);
    }
    // A stock count of 1 against SpLow 5 takes the item out of its limits.
    dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpLow, SpHi) VALUES ('A', '红', 'M', 5, 0)");
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, 'A', '红', 'M', 1)");
    {
        // No warning window in this build: nothing to see.
        TfrmMain w(dm);
        // Without a hook, firstShow shows no window and no message.
        w.firstShow();
        QVERIFY(dialogs.messages.isEmpty());
    }
    TfrmMain w(dm);
    QWidget *parent = nullptr;
    int shown = 0;
    w.setStockWarningWindow([&](QWidget *p) {
        parent = p;
        ++shown;
    });
    // Two calls open the window once, parented to the main window, and startWarning is cleared to
    // 0.
    w.firstShow();
    w.firstShow();
    QCOMPARE(shown, 1);
    QCOMPARE(parent, &w);
    QCOMPARE(s.startWarning, 0);
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
