/*
 * Tests operator rights: the function-module catalogue with its page and control rows, name
 * aliases, the operator manager's refusal texts, adding and editing operators, and how denied
 * rights are enforced by the main window, pages, pickers and the class picker. Each test runs once
 * per backend on a fresh account set, starting as the built-in admin. Rights are denied by
 * clearing CanPop in ZlUserModule rows, and tests compare the texts that RecordingDialogs records.
 * deniedEverywhere is driven by a table built from every registered page and the catalogue rows
 * under it, with ModalCatcher closing any window that a refused action opens.
 */
#include "adminpages.h"
#include "appsettings.h"
#include "funmodulecatalog.h"
#include "login.h"
#include "ltgrid.h"
#include "mainmenu.h"
#include "operators.h"
#include "pageregistry.h"
#include "recordingdialogs.h"
#include "rights.h"
#include "testdb.h"
#include "tfrmedituser.h"
#include "tfrmmain.h"
#include "tfrmbaseinfoclass.h"
#include "tfrmcataloguepage.h"
#include "tfrmclassselect.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "tfrmselectsp.h"
#include "tfrmui.h"
#include "tfrmusermanager.h"
#include "../framework/listtestpages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Returns the first item, in tree order, whose first column equals caption, optionally only when
// its parent has the given caption. The parent is needed because a caption such as 删除 appears
// under several pages. Returns null when nothing matches.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &caption, const QString &parentCaption = {})
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == caption
            && (parentCaption.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == parentCaption)))
            return *it;
    return nullptr;
}

// The single refusal text that every control and picker path in deniedEverywhere is compared with.
const QString kRefused = QStringLiteral("对不起，您没有使用该功能的权限，请与管理员联系。");

// Every page of the program under its menu item, built on this data module.
void registerEveryPage(Tdm &data)
{
    ::dm = &data;
    // Each test registers all pages again on its own data module, because the data table registers
    // them on a scratch one.
    registerClassPages(data);
    registerMasterDataPages();
    registerAdminPages();
}

// Looks up a catalogue row by English name, ignoring case. With no upKey only page rows (ifForm 1)
// match. With one, only rows directly under that key match, which finds a page's control among
// controls of the same name on other pages. Returns null when nothing matches.
const FunModuleRow *catalogueRow(const QString &name, int upKey = -1)
{
    for (const FunModuleRow &r : funModuleCatalog())
        if (QString::fromLatin1(r.enName).compare(name, Qt::CaseInsensitive) == 0
            && (upKey < 0 ? r.ifForm == 1 : r.upKey == upKey))
            return &r;
    return nullptr;
}

// Closes whatever modal window a refused action opened after all, and names it.
class ModalCatcher
{
public:
    ModalCatcher()
    {
        // Every 20 ms the timer closes the active modal widget, if there is one, and records its
        // objectName. A modal loop opened by an action that should have been refused would
        // otherwise block the test, and the recorded name shows which window it was.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                opened << w->objectName();
                w->close();
            }
        });
        m_timer.start(20);
    }
    // Names of the closed modal widgets; every test expects this list to be empty.
    QStringList opened;

private:
    QTimer m_timer;
};

// Runs what a control does, whatever its state: a button's click signal, an item's trigger.
void runControl(QObject *control)
{
    if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        // Enabling the control first means the result comes from the action's own rights check and
        // not from its disabled state. A disabled QAction ignores trigger(), and emitting clicked
        // directly skips the button's normal click handling.
        b->setEnabled(true);
        emit b->clicked(false);
    } else if (auto *a = qobject_cast<QAction *>(control)) {
        a->setEnabled(true);
        a->trigger();
    }
}

// Counts the catalogue's page rows. A new operator has exactly one menuRights entry for each of
// them.
int pageRights()
{
    int n = 0;
    for (const FunModuleRow &r : funModuleCatalog())
        n += r.ifForm == 1;
    return n;
}

} // namespace

// Operators, their rights and the two checks that apply them.
class TstRights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void catalogueNamesAreMenuItems();
    void aliases_data();
    void aliases();
    void refusals_data();
    void refusals();
    void addChecks_data();
    void addChecks();
    void newOperatorSeesNothingUntilSaved();
    void nonAdministratorTouchesOnlyHimself();
    void controlRights();
    void pagesOpenedFromTheMenuGetTheirRights();
    void editKeepsStoredPassword();
    void deleteTakesRightsAlong();
    void deniedEverywhere_data();
    void deniedEverywhere();
    void unreadableRightsDenyEverything();

private:
    // Adds an operator through the dialog as the administrator.
    void addThroughDialog(const QString &code, const QString &name, const QString &password);
    std::unique_ptr<TestAccountSet> m_set;
};

void TstRights::initTestCase()
{
    registerAdminPages();
}

void TstRights::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // Each test starts with the account set named 默认账套 as the current database name.
    m_set->settings().currentDBName = QStringLiteral("默认账套");
    CurrentUser() = { QStringLiteral("admin"), QStringLiteral("超级管理员") };
}

void TstRights::cleanup()
{
    // Closed pages delete themselves later, so deferred deletions are flushed while the data
    // module they use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_set.reset();
    CurrentUser() = {};
}

void TstRights::addThroughDialog(const QString &code, const QString &name, const QString &password)
{
    RecordingDialogs dialogs;
    // An empty code opens the dialog in add mode, which the title confirms.
    TfrmEditUser d(m_set->dm(), QString());
    QCOMPARE(d.windowTitle(), QStringLiteral("新增用户"));
    d.edtCode->setText(code);
    d.edtName->setText(name);
    d.edtPass->setText(password);
    d.edtPass2->setText(password);
    // A question is picked and an answer filled in so that validate finds nothing missing.
    d.cbbWenTi->setCurrentIndex(4);
    d.edtDaan->setText("0101");
    d.btnSaveClick();
    // A successful add shows only this message.
    QCOMPARE(dialogs.texts(), QStringList { "添加用户成功，请返回用户帐户管理界面赋予该用户权限。" });
    QVERIFY(d.saved());
}

void TstRights::catalogueNamesAreMenuItems()
{
    // The rows are indexed by mainKey so that each row's parent can be looked up.
    QHash<int, FunModuleRow> byKey;
    for (const FunModuleRow &r : funModuleCatalog())
        byKey.insert(r.mainKey, r);
    for (const FunModuleRow &r : funModuleCatalog()) {
        const QString name = QString::fromUtf8(r.enName);
        // A page row must be a main-menu item directly under a top group, meaning a parent whose
        // upKey is 0.
        if (r.ifForm == 1) {
            QVERIFY2(MainMenu::find(name), qPrintable(name + " is no main-menu item"));
            QVERIFY2(
                byKey.contains(r.upKey) && byKey[r.upKey].upKey == 0, qPrintable(name + " is not under a top group"));
        } else if (r.upKey != 0) {
            QVERIFY2(byKey.contains(r.upKey) && byKey[r.upKey].ifForm == 1,
                qPrintable(name + QString(" (%1) is not under a page right").arg(r.mainKey)));
        }
    }
}

void TstRights::aliases_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("menu");
    // Some keys that pages pass differ from their catalogue names, and menuName maps them. Rows
    // with an empty menu only assert that the result is some page right.
    QTest::newRow("opening receivables") << "mmYsInit"
                                         << "mmYsMoney";
    QTest::newRow("opening payables") << "mmYfInit"
                                      << "mmYfMoney";
    QTest::newRow("POS bills, any case") << "mmPosSX"
                                         << "mmPosBill";
    QTest::newRow("own name kept") << "mmSXCH"
                                   << "mmSXCH";
    // Every name a page passes must reach a page right of the catalogue.
    for (const char *key : { "mmEmp", "mmCustom", "mmSpInfo", "mmColor", "mmSize", "mmCKInfo", "mmFeeClass", "mmBank",
             "mmBankView", "mmCKJH", "mmCKTH", "mmSXTH", "mmRKDJ", "mmCKDJ", "mmKCPD", "mmCKDB", "mmSXSK", "mmCKFK",
             "mmSRDJ", "mmZCDJ", "mmViewStock", "mmOperMan" })
        QTest::newRow(key) << key << "";
}

void TstRights::aliases()
{
    QFETCH(QString, key);
    QFETCH(QString, menu);
    const QString mapped = Rights::menuName(key);
    if (!menu.isEmpty())
        QCOMPARE(mapped, menu);
    bool found = false;
    for (const FunModuleRow &r : funModuleCatalog())
        found = found || (r.ifForm == 1 && mapped.compare(QString::fromUtf8(r.enName), Qt::CaseInsensitive) == 0);
    QVERIFY2(found, qPrintable(key));
}

void TstRights::refusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message");
    // Each row holds the action, the logged-in code, the selected operator's code and the expected
    // refusal; an empty message means the action is allowed.
    QTest::newRow("modify, no row") << "modify"
                                    << "admin"
                                    << ""
                                    << "请选中列表中的用户。";
    QTest::newRow("modify other") << "modify"
                                  << "u1"
                                  << "u2"
                                  << "您不是系统管理员，不能修改其它操作员信息。";
    QTest::newRow("modify self") << "modify"
                                 << "u1"
                                 << "u1"
                                 << "";
    QTest::newRow("admin modifies any") << "modify"
                                        << "admin"
                                        << "u1"
                                        << "";
    QTest::newRow("add, not admin") << "add"
                                    << "u1"
                                    << ""
                                    << "不是系统管理员，不能添加操作员，请用系统管理员登陆再操作。";
    // Adding requires the code to be exactly admin, so "ADMIN" is refused.
    QTest::newRow("add, only exact admin") << "add"
                                           << "ADMIN"
                                           << ""
                                           << "不是系统管理员，不能添加操作员，请用系统管理员登陆再操作。";
    QTest::newRow("delete, no row") << "delete"
                                    << "u1"
                                    << ""
                                    << "请选择一个操作员。";
    QTest::newRow("delete, not admin") << "delete"
                                       << "u1"
                                       << "u2"
                                       << "不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。";
    // Deleting the built-in account is refused in any case of its code, even by admin himself.
    QTest::newRow("delete built-in, any case") << "delete"
                                               << "admin"
                                               << "Admin"
                                               << "系统内置的管理员帐号不能删除。";
    QTest::newRow("delete oneself") << "delete"
                                    << "admin"
                                    << "admin"
                                    << "系统内置的管理员帐号不能删除。";
    QTest::newRow("delete") << "delete"
                            << "admin"
                            << "u1"
                            << "";
    QTest::newRow("all, other") << "all"
                                << "u1"
                                << "u2"
                                << "您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。";
    QTest::newRow("all, self") << "all"
                               << "u1"
                               << "u1"
                               << "您不是系统管理员，不能更改自己的权限，请联系管理员来操作。";
    QTest::newRow("all, built-in") << "all"
                                   << "admin"
                                   << "admin"
                                   << "当前选中的为系统操作员，已捅有全权，不需再执行此操作。";
    QTest::newRow("clear, built-in") << "clear"
                                     << "admin"
                                     << "ADMIN"
                                     << "系经内置的管理员帐号，不能修改权限。";
    QTest::newRow("clear") << "clear"
                           << "admin"
                           << "u1"
                           << "";
    // For the built-in account, the save check fires before the other-operator check, even when a
    // non-administrator is logged in.
    QTest::newRow("save, built-in first") << "save"
                                          << "u1"
                                          << "admin"
                                          << "当前选中的为系统管理员，不能更改权限。";
    QTest::newRow("save, other") << "save"
                                 << "u1"
                                 << "u2"
                                 << "您不是系统管理员，不能保存其它操作员信息，请联系管理员来操作。";
    QTest::newRow("save, self") << "save"
                                << "u1"
                                << "u1"
                                << "您不是系统管理员，不能保存自己的权限，请联系管理员来操作。";
    QTest::newRow("save") << "save"
                          << "admin"
                          << "u1"
                          << "";
}

void TstRights::refusals()
{
    QFETCH(QString, action);
    QFETCH(QString, logged);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    QString got;
    if (action == "modify")
        got = Operators::modifyRefusal(logged, selected);
    else if (action == "add")
        got = Operators::addRefusal(logged);
    else if (action == "delete")
        got = Operators::deleteRefusal(logged, selected);
    else if (action == "save")
        got = Operators::saveRightsRefusal(logged, selected);
    else
        got = Operators::checkAllRefusal(logged, selected, action == "all");
    QCOMPARE(got, message);
}

void TstRights::addChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass2");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule while the others hold, so the message shows which check fires. The
    // password is always "a" and only the repeat varies.
    QTest::newRow("no code") << ""
                             << "张三"
                             << "a"
                             << "使用"
                             << "我的生日是多少"
                             << "用户编码不能为空。";
    QTest::newRow("pasted code") << "u-9"
                                 << "张三"
                                 << "a"
                                 << "使用"
                                 << "我的生日是多少"
                                 << "非法的用户编号。";
    QTest::newRow("pasted password") << "u9"
                                     << "张三"
                                     << "a b"
                                     << "使用"
                                     << "我的生日是多少"
                                     << "非法的密码字符。";
    QTest::newRow("no name") << "u9"
                             << " "
                             << "a"
                             << "使用"
                             << "我的生日是多少"
                             << "用户名称不能为空。";
    QTest::newRow("no question") << "u9"
                                 << "张三"
                                 << "a"
                                 << "使用"
                                 << ""
                                 << "请输入密码提示问题，用于找回密码。";
    QTest::newRow("passwords differ") << "u9"
                                      << "张三"
                                      << "b"
                                      << "使用"
                                      << "我的生日是多少"
                                      << "两次输入的用户密码不一致，请重新输入。";
    // Padding around the repeated password is ignored, so " a " matches "a".
    QTest::newRow("padding ignored") << "u9"
                                     << "张三"
                                     << " a "
                                     << "使用"
                                     << "我的生日是多少"
                                     << "";
    QTest::newRow("no state") << "u9"
                              << "张三"
                              << "a"
                              << ""
                              << "我的生日是多少"
                              << "请选择该用户的状态。";
    // For "Admin" set to disabled, the disable check fires before the built-in-code check.
    QTest::newRow("admin disabled") << "Admin"
                                    << "张三"
                                    << "a"
                                    << "停用"
                                    << "我的生日是多少"
                                    << "系统内置帐号，不能停用。";
    // An exact "admin" reads as a taken code, while other cases of it read as the built-in
    // account.
    QTest::newRow("code taken") << "admin"
                                << "张三"
                                << "a"
                                << "使用"
                                << "我的生日是多少"
                                << "系统已存在相同的用户编码，请重新输入。";
    QTest::newRow("built-in code, other case") << "ADMIN"
                                               << "张三"
                                               << "a"
                                               << "使用"
                                               << "我的生日是多少"
                                               << "该用户为系统内置帐户，不能添加，请重新输入。";
    QTest::newRow("built-in name") << "u9"
                                   << "超级管理员"
                                   << "a"
                                   << "使用"
                                   << "我的生日是多少"
                                   << "该用户为系统内置帐户，不能添加，请重新输入。";
}

void TstRights::addChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, pass2);
    QFETCH(QString, state);
    QFETCH(QString, question);
    QFETCH(QString, message);
    // Every row is validated in add mode with the password "a".
    const Operators::Input in { code, name, "a", pass2, state, "", question, "0101" };
    const Login::Outcome out = Operators::validate(m_set->dm(), in, true);
    QCOMPARE(out.message, message);
    QCOMPARE(out.ok, message.isEmpty());
}

void TstRights::newOperatorSeesNothingUntilSaved()
{
    addThroughDialog("u1", "张三", "abc");
    Tdm &dm = m_set->dm();
    // A new operator has one entry per page right, and all of them are false.
    const QHash<QString, bool> before = dm.menuRights("u1");
    QCOMPARE(before.size(), pageRights());
    QVERIFY(!before.values().contains(true));

    RecordingDialogs dialogs;
    TfrmUserManager page(dm);
    page.show();
    QVERIFY(page.selectOperator("u1"));
    QCOMPARE(page.treeCode(), QStringLiteral("u1"));
    // Nothing is stored by 全选 alone.
    page.btnAll->click();
    QVERIFY(!dm.menuRights("u1").values().contains(true));
    // After select-all, one page and the delete control under 系统操作员管理 are unchecked; every other
    // right stays granted.
    node(page.tree(), "查看商品库存状况")->setCheckState(0, Qt::Unchecked);
    node(page.tree(), "删除", "系统操作员管理")->setCheckState(0, Qt::Unchecked);
    dialogs.answers << true;
    page.btnSave->click();
    QCOMPARE(dialogs.texts().last(), QStringLiteral("已成功为操作员：张三 分配权限，该操作员下次登陆时生效。"));
    const QHash<QString, bool> after = dm.menuRights("u1");
    // menuRights keys are lower case. The default of true makes a missing key fail this check.
    QCOMPARE(after.value("mmviewstock", true), false);
    QCOMPARE(after.value("mmsxch"), true);
    QCOMPARE(Rights::deniedControls(dm, "u1", "mmOperMan"), QStringList { "btnDel" });

    // At his next login the main window keeps the page shut.
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
    // The main window reads u1's rights when it is built and disables his denied menu items.
    TfrmMain w(dm);
    QVERIFY(!w.isAllowed("mmViewStock"));
    QVERIFY(w.isAllowed("mmOperMan"));
    QVERIFY(!w.menuItem("mmViewStock")->isEnabled());
}

void TstRights::nonAdministratorTouchesOnlyHimself()
{
    addThroughDialog("u1", "张三", "abc");
    addThroughDialog("u2", "李四", "abc");
    Tdm &dm = m_set->dm();
    // Both may use every page and button: what refuses here is the rule, not a control right.
    dm.exec("UPDATE ZlUserModule SET CanPop = 1 WHERE UserCode IN (?, ?)", { "u1", "u2" });
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
    RecordingDialogs dialogs;
    TfrmUserManager page(dm);
    page.show();
    QVERIFY(page.selectOperator("u2"));
    // Three yes answers are queued, so any confirmation asked along the way does not stop the
    // clicks that follow.
    dialogs.answers << true << true << true;
    page.btnClear->click();
    page.btnSave->click();
    page.btnDel->click();
    page.btnAdd->click();
    page.btnMod->click();
    // Each click gives exactly one refusal, in click order.
    QCOMPARE(dialogs.texts(),
        (QStringList { "您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。",
            "您不是系统管理员，不能保存其它操作员信息，请联系管理员来操作。",
            "不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。",
            "不是系统管理员，不能添加操作员，请用系统管理员登陆再操作。",
            "您不是系统管理员，不能修改其它操作员信息。" }));
    // u2 still has every right and his row still exists, so none of the refused actions changed
    // anything.
    QVERIFY(!dm.menuRights("u2").values().contains(false));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlUserInfo WHERE UserCode = ?", { "u2" }).toInt(), 1);
    // Nor his own rights.
    QVERIFY(page.selectOperator("u1"));
    dialogs.clear();
    page.btnClear->click();
    page.btnSave->click();
    QCOMPARE(dialogs.texts(),
        (QStringList { "您不是系统管理员，不能更改自己的权限，请联系管理员来操作。",
            "您不是系统管理员，不能保存自己的权限，请联系管理员来操作。" }));
    QVERIFY(!dm.menuRights("u1").values().contains(false));

    // His own name and password he may change.
    TfrmEditUser d(dm, "u1");
    d.edtName->setText("张三丰");
    d.edtPass->setText("new.pw");
    d.edtPass2->setText("new.pw");
    dialogs.clear();
    d.btnSaveClick();
    QCOMPARE(dialogs.texts(), QStringList { "修改用户成功，请您记住该用户的新信息。" });
    QCOMPARE(Login::byCode(dm, "u1")->name, QStringLiteral("张三丰"));
    QVERIFY(Login::passwordMatches(dm, "u1", "new.pw"));
}

void TstRights::controlRights()
{
    Tdm &dm = m_set->dm();
    dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND MainKey = ?", { "admin", 10303 });
    // A row of another page with the same control name does not count.
    dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND MainKey = ?", { "admin", 20201 });
    // The page name is matched ignoring case. Only rows under the operator manager's page are
    // listed, not the other page's row.
    QCOMPARE(Rights::deniedControls(dm, "admin", "MMOPERMAN"), QStringList { "btnDel" });
    // Control names are matched ignoring case too.
    QVERIFY(!Rights::may(dm, "admin", "mmOperMan", "BTNDEL"));
    QVERIFY(Rights::may(dm, "admin", "mmOperMan", "btnAdd"));
    QVERIFY(Rights::may(dm, "admin", "mmOperMan", "btnAll")); // no row: never denied
    // A page with no rows is allowed.
    QVERIFY(Rights::may(dm, "admin", "mmNoSuchPage", "btnDel"));

    addThroughDialog("u1", "张三", "abc");
    RecordingDialogs dialogs;
    TfrmUserManager page(dm);
    // Before show the button is still enabled, because rights are applied when the page is shown.
    QVERIFY(page.btnDel->isEnabled());
    page.show();
    QVERIFY(!page.btnDel->isEnabled());
    QVERIFY(page.btnAdd->isEnabled());
    // A page enabling its buttons by row state cannot bring it back.
    page.btnDel->setEnabled(true);
    QVERIFY(!page.btnDel->isEnabled());
    QVERIFY(page.selectOperator("u1"));
    dialogs.answers << true;
    // The menu item N3 is refused with the general refusal text.
    page.menuItem("N3")->trigger();
    QCOMPARE(dialogs.texts(), QStringList { "对不起，您没有使用该功能的权限，请与管理员联系。" });
    // Calling the slot directly adds a second refusal and deletes nothing.
    page.btnDelClick();
    QCOMPARE(dialogs.texts().size(), 2);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlUserInfo WHERE UserCode = ?", { "u1" }).toInt(), 1);
}

void TstRights::pagesOpenedFromTheMenuGetTheirRights()
{
    Tdm &dm = m_set->dm();
    // btnAdd of 商品颜色管理 denied: the page opened under mmColor refuses it.
    dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND MainKey = ?", { "admin", 21001 });
    // The factory is registered under mmColor, so the page takes its rights key from the menu name
    // it was created under, not from its own class.
    PageRegistry::add("mmColor", [&dm](QWidget *parent) { return new SizePage(dm, parent); });
    RecordingDialogs dialogs;
    std::unique_ptr<QWidget> widget(PageRegistry::create("mmColor", nullptr));
    // The factory is removed at once so that later tests do not build pages through it.
    PageRegistry::remove("mmColor");
    auto *page = static_cast<SizePage *>(widget.get());
    QCOMPARE(page->rightsKey(), QStringLiteral("mmColor"));
    page->show();
    QVERIFY(!page->btnAdd->isEnabled());
    QVERIFY(page->btnMod->isEnabled());
    // The action itself refuses too, whatever state its button is in.
    page->btnAdd->setEnabled(true);
    // invokeMethod emits clicked directly, so the refusal must come from the action and not from
    // the button's state.
    QMetaObject::invokeMethod(page->btnAdd, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
    QCOMPARE(page->adds, 0);
    QCOMPARE(dialogs.texts(), QStringList { "对不起，您没有使用该功能的权限，请与管理员联系。" });
    page->btnMod->click();
    QCOMPARE(page->edits, 1);
}

void TstRights::editKeepsStoredPassword()
{
    addThroughDialog("u1", "张三", "abc");
    Tdm &dm = m_set->dm();
    // The stored answer is kept so the test can show that an edit leaving the answer field alone
    // does not rewrite it.
    const QVariant storedAnswer = dm.scalar("SELECT UserDaan FROM ZlUserInfo WHERE UserCode = ?", { "u1" });
    RecordingDialogs dialogs;
    {
        TfrmEditUser d(dm, "u1");
        QCOMPARE(d.windowTitle(), QStringLiteral("修改用户"));
        QVERIFY(d.edtCode->isReadOnly());
        QCOMPARE(d.edtName->text(), QStringLiteral("张三"));
        // Passwords are not loaded into the fields, and saving with both fields empty keeps the
        // stored password.
        QVERIFY(d.edtPass->text().isEmpty() && d.edtPass2->text().isEmpty());
        d.edtNote->setText("收银");
        d.btnSaveClick();
        QVERIFY(d.saved());
    }
    QVERIFY(Login::passwordMatches(dm, "u1", "abc"));
    QCOMPARE(
        dm.scalar("SELECT UserNote FROM ZlUserInfo WHERE UserCode = ?", { "u1" }).toString(), QStringLiteral("收银"));
    QCOMPARE(dm.scalar("SELECT UserDaan FROM ZlUserInfo WHERE UserCode = ?", { "u1" }), storedAnswer);
    {
        TfrmEditUser d(dm, "u1");
        // Only the first password field is filled, so the check that the two entries match fires.
        d.edtPass->setText("xyz");
        dialogs.clear();
        d.btnSaveClick();
        QCOMPARE(dialogs.texts(), QStringList { "两次输入的用户密码不一致，请重新输入。" });
        QVERIFY(!d.saved());
    }
    {
        // An unknown code leaves the dialog not ready and reports that no such user exists.
        TfrmEditUser d(dm, "nobody");
        QVERIFY(!d.isReady());
        QCOMPARE(dialogs.lastText(), QStringLiteral("没有此用户信息。"));
    }
    // Keys outside the allowed characters are refused as they are typed.
    TfrmEditUser d(dm, QString());
    dialogs.clear();
    // Disallowed keys are dropped as they are typed, "-" in the code and the blank in the
    // password, each reported once; "!" is kept in a password.
    QTest::keyClicks(d.edtCode, "a-1");
    QTest::keyClicks(d.edtPass, "p w!");
    QCOMPARE(d.edtCode->text(), QStringLiteral("a1"));
    QCOMPARE(d.edtPass->text(), QStringLiteral("pw!"));
    QCOMPARE(dialogs.texts(), (QStringList { "非法的用户编号。", "非法的密码字符。" }));
}

void TstRights::deleteTakesRightsAlong()
{
    addThroughDialog("u1", "张三", "abc");
    Tdm &dm = m_set->dm();
    RecordingDialogs dialogs;
    TfrmUserManager page(dm);
    page.show();
    QVERIFY(page.selectOperator("u1"));
    page.btnDel->click(); // answered No
    QCOMPARE(dialogs.texts(), QStringList { "确定要从系统中删除操作员：张三 吗？" });
    // After the No answer, u1 still has one rights row per catalogue row.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode = ?", { "u1" }).toInt(),
        int(funModuleCatalog().size()));
    dialogs.answers << true;
    page.btnDel->click();
    QCOMPARE(dialogs.lastText(), QStringLiteral("已成功删除该操作员。"));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlUserInfo WHERE UserCode = ?", { "u1" }).toInt(), 0);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode = ?", { "u1" }).toInt(), 0);
    // The grid drops the deleted operator's row, leaving one.
    QCOMPARE(page.grid()->rowCount(), 1);
}

// One table over every registered page and every control rights govern: a
// denied operator is refused on every path, the control forced enabled.
void TstRights::deniedEverywhere_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("control"); // empty: the page itself
    QTest::addColumn<QString>("path");
    {
        // A scratch data module on default settings lets the pages be registered only to list
        // their names. Each test registers them again on its own data module.
        AppSettings settings;
        Tdm scratch(settings);
        registerEveryPage(scratch);
    }
    // Each page gets three rows, one for each way of opening it, plus one row for every catalogue
    // control under its page row.
    for (const QString &menu : PageRegistry::names()) {
        QTest::addRow("%s page from menu", qPrintable(menu)) << menu << QString() << "menu";
        QTest::addRow("%s page from ShowMPIForm", qPrintable(menu)) << menu << QString() << "ShowMPIForm";
        QTest::addRow("%s page from home", qPrintable(menu)) << menu << QString() << "home";
        const FunModuleRow *page = catalogueRow(menu);
        // A page with no catalogue page row gets only the three opening rows, and the test then
        // fails on its first check.
        if (!page)
            continue;
        for (const FunModuleRow &r : funModuleCatalog())
            if (r.upKey == page->mainKey)
                QTest::addRow("%s %s", qPrintable(menu), r.enName) << menu << QString::fromLatin1(r.enName) << "page";
    }
    // The class managers' controls have no rows of their own in the catalogue;
    // a row stored for them is obeyed all the same.
    for (const char *menu : { "mmSpClass", "mmCustomClass", "mmEmpClass" })
        for (const char *control : { "btnAdd", "btnAddSub", "btnMod", "btnDel", "btnRefresh" })
            QTest::addRow("%s %s", menu, control) << QString(menu) << QString(control) << "page";
    // The pickers add only with the add right of the page the record belongs to.
    for (const char *menu : { "mmSpInfo", "mmCustom", "mmEmp" }) {
        QTest::addRow("picker of %s, btnAdd denied", menu) << QString(menu) << "btnAdd" << "picker";
        QTest::addRow("picker of %s, page denied", menu) << QString(menu) << QString() << "picker";
    }
    // The class picker changes classes only with the class manager's rights.
    for (const char *menu : { "mmSpClass", "mmCustomClass", "mmEmpClass" })
        for (const char *control : { "BitBtn1", "BitBtn2", "BitBtn3" })
            QTest::addRow("class picker of %s %s", menu, control) << QString(menu) << QString(control) << "class picker";
}

void TstRights::deniedEverywhere()
{
    QFETCH(QString, menu);
    QFETCH(QString, control);
    QFETCH(QString, path);
    Tdm &dm = m_set->dm();
    registerEveryPage(dm);
    const FunModuleRow *page = catalogueRow(menu);
    QVERIFY2(page, "every page is under rights");
    // The class picker's buttons stand for the class manager's.
    const QHash<QString, QString> classPickerButtons { { "BitBtn1", "btnAdd" }, { "BitBtn2", "btnAddSub" },
        { "BitBtn3", "btnMod" } };
    // The class picker's buttons are translated to the class manager's control names before the
    // matching right is denied.
    const QString rightControl = path == "class picker" ? classPickerButtons.value(control) : control;
    // An empty control denies the page's own row. Otherwise the control's row under that page is
    // denied, or, when the catalogue has none, a denied row is inserted with the key page mainKey
    // * 100 + 99 and that page as its parent.
    if (rightControl.isEmpty()) {
        dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND MainKey = ?", { "admin", page->mainKey });
    } else if (const FunModuleRow *row = catalogueRow(rightControl, page->mainKey)) {
        dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND MainKey = ?", { "admin", row->mainKey });
    } else {
        dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
            { "admin", page->mainKey * 100 + 99, page->mainKey, rightControl, rightControl, 0, 0 });
    }
    const QString pageRefusal = QStringLiteral("您没有使用“%1”的权限。");

    RecordingDialogs dialogs;
    ModalCatcher catcher;
    // The total of the class rows is taken now so that the end can show that no refused action
    // added a class.
    const int classes = dm.scalar("SELECT COUNT(*) FROM ZlSpClass").toInt()
        + dm.scalar("SELECT COUNT(*) FROM ZlCustomClass").toInt()
        + dm.scalar("SELECT COUNT(*) FROM ZlEmployeeClass").toInt();
    if (path == "menu" || path == "ShowMPIForm" || path == "home") {
        TfrmMain w(dm);
        QAction *item = w.menuItem(menu);
        QVERIFY(item);
        QVERIFY(!item->isEnabled());
        // The & marking the shortcut is removed, because the refusal names the plain caption.
        const QString caption = item->text().remove(QLatin1Char('&'));
        // The item is already disabled by rights; it is forced on so that each opening path
        // reaches the check.
        item->setEnabled(true);
        if (path == "menu")
            item->trigger();
        else if (path == "ShowMPIForm")
            QVERIFY(!w.ShowMPIForm(menu));
        else
            w.homePage()->buttonClick(menu);
        // No page opened, and the main area still holds only one page.
        QVERIFY(!w.page(menu));
        QCOMPARE(w.mainPage()->count(), 1);
        QCOMPARE(dialogs.texts(), QStringList { pageRefusal.arg(caption) });
    } else if (path == "page") {
        std::unique_ptr<QWidget> widget(PageRegistry::create(menu, nullptr));
        widget->show();
        QObject *target = widget->findChild<QWidget *>(control);
        if (!target)
            target = widget->findChild<QAction *>(control);
        QVERIFY2(target, qPrintable(control));
        dialogs.clear();
        runControl(target);
        QCOMPARE(dialogs.texts(), QStringList { kRefused });
        widget->close();
        widget.release(); // the page frees itself when closed
    } else if (path == "picker") {
        std::unique_ptr<TfrmSelectBase> picker;
        if (menu == "mmSpInfo")
            picker = std::make_unique<TfrmSelectSp>(dm);
        else if (menu == "mmCustom")
            picker = std::make_unique<TfrmSelectCustom>(dm);
        else
            picker = std::make_unique<TfrmSelectEmp>(dm);
        runControl(picker->btnAdd);
        QCOMPARE(dialogs.texts(), QStringList { kRefused });
    } else {
        const QString table = menu == "mmSpClass" ? "ZlSpClass" : menu == "mmCustomClass" ? "ZlCustomClass" : "ZlEmployeeClass";
        TfrmClassSelect picker(dm);
        picker.prepare(table);
        // A name is queued in case the action asks for one, so an action that should have been
        // refused would add 新类别 and change the class count.
        dialogs.inputs << QStringLiteral("新类别");
        runControl(picker.findChild<QPushButton *>(control));
        QCOMPARE(dialogs.texts(), QStringList { kRefused });
    }
    // No modal window was opened on any path.
    QCOMPARE(catcher.opened, QStringList());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlSpClass").toInt()
            + dm.scalar("SELECT COUNT(*) FROM ZlCustomClass").toInt()
            + dm.scalar("SELECT COUNT(*) FROM ZlEmployeeClass").toInt(),
        classes);
}

// Rights that cannot be read deny what they govern, and say why.
void TstRights::unreadableRightsDenyEverything()
{
    Tdm &dm = m_set->dm();
    registerEveryPage(dm);
    // Dropping the rights table makes every read of the rights fail.
    QVERIFY(QSqlQuery(dm.db()).exec("DROP TABLE ZlUserModule"));
    RecordingDialogs dialogs;
    ModalCatcher catcher;
    const QString why = "读取操作员权限失败，受权限控制的功能暂不能使用。";

    TfrmMain w(dm);
    // The main window reports the failure once when it is built.
    QCOMPARE(dialogs.texts().size(), 1);
    QVERIFY(dialogs.lastText().startsWith(why));
    QVERIFY(!w.menuItem("mmSpInfo")->isEnabled());
    QVERIFY(w.menuItem("mmOut")->isEnabled()); // not under rights
    dialogs.clear();
    QVERIFY(!w.ShowMPIForm("mmSpInfo"));
    QVERIFY(dialogs.lastText().startsWith(why));

    // A page that opens all the same (built directly) denies its controls.
    std::unique_ptr<QWidget> widget(PageRegistry::create("mmColor", nullptr));
    auto *page = static_cast<TfrmBaseBaseInfoManager *>(widget.get());
    dialogs.clear();
    page->show();
    // Showing the page reports the failure again and disables the controls under rights.
    QVERIFY(dialogs.lastText().startsWith(why));
    QVERIFY(!page->btnAdd->isEnabled());
    QVERIFY(page->btnClose->isEnabled()); // not under rights
    dialogs.clear();
    runControl(page->btnAdd);
    QVERIFY(dialogs.lastText().startsWith(why));
    page->close();
    widget.release();

    TfrmSelectSp picker(dm);
    dialogs.clear();
    runControl(picker.btnAdd);
    // The picker's add refusal is the only message, and it gives the same reason.
    QCOMPARE(dialogs.texts().size(), 1);
    QVERIFY(dialogs.lastText().startsWith(why));
    QCOMPARE(catcher.opened, QStringList());
}

// QTEST_MAIN creates a full application object, because these tests show windows and pages.
QTEST_MAIN(TstRights)
#include "tst_rights.moc"
