/*
 * Tests the system settings on every backend row: company details stored in ZlCompany, and decimal
 * places and switches stored in the SysSet.ini file. Before each test, init opens a fresh account
 * set, signs in as admin and writes the ini file as a first start would, so every test starts from
 * the same masks and switches. Most tests save through a SysSettings::Editor and then read the
 * result back two ways: from the editor, and through nextStart, which parses the file as a restart
 * would. The dialog tests drive TfrmSysSet with a RecordingDialogs in scope, which captures every
 * message box so its caption and text can be checked. The helpers dereference m_set, so they work
 * only between init and cleanup.
 */
#include "appsettings.h"
#include "inifile.h"
#include "lterror.h"
#include "recordingdialogs.h"
#include "syssettings.h"
#include "testdb.h"
#include "tfrmsysset.h"
#include "windowtests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using SysSettings::Company;

// The system settings: company details in the account set, decimal places and
// switches in SysSet.ini, and the dialog that edits them, on both backends.
class TstSysSettings : public QObject
{
    Q_OBJECT
private slots:
    // Because backend rows are added as global data, each test function below runs once for every
    // backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void placesOfMask_data();
    void placesOfMask();
    void everyMaskRoundTrips();
    void switchesRoundTrip();
    void eachTabWritesOnlyItsOwn();
    void firstCompanySaveMakesTheRow();
    void emptyCompanyNameRefused();
    void deniedOperatorWritesNothing();

    void dialogSavesEachTab();
    void dialogShowsStockSwitches();
    void dialogWarnsOnEmptyName();
    void pictures();

private:
    // The path comes from the open account set, so it is only valid while m_set exists.
    QString iniPath() { return m_set->settings().sysSetPath(); }
    // Each call builds a new editor with the current user's code, so init must set CurrentUser
    // first; the permission test relies on that code being "admin".
    SysSettings::Editor editor() { return SysSettings::Editor(m_set->dm(), CurrentUser().code, iniPath()); }
    // What the next start reads from the file.
    AppSettings nextStart();
    // Returns an empty array when the file can't be opened, for example after it has been removed;
    // the tests compare these bytes to prove a save wrote nothing.
    QByteArray fileBytes()
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int companyRows() { return m_set->dm().scalar("SELECT COUNT(*) FROM ZlCompany").toInt(); }

    std::unique_ptr<TestAccountSet> m_set;
};

void TstSysSettings::init()
{
    // Every test gets its own account set, so database rows don't carry over from one test to the
    // next.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    CurrentUser() = { QStringLiteral("admin"), QStringLiteral("超级管理员") };
    // The file as a first start writes it.
    IniFile ini(iniPath());
    // Writes the creation values: only the two automatic codes on, price and money masks "0.00",
    // count mask "0.". Later tests expect exactly these starting values.
    SysSet::writeCreationValues(ini, IniFile());
    QVERIFY(ini.save());
}

void TstSysSettings::cleanup()
{
    // Clears the user before dropping the set, so the next init starts with no operator.
    CurrentUser() = {};
    m_set.reset();
}

AppSettings TstSysSettings::nextStart()
{
    // Fills a fresh AppSettings instead of m_set->settings(), so the running program's values stay
    // as loaded; dialogSavesEachTab checks that they do.
    AppSettings s;
    SysSet::read(IniFile(iniPath()), IniFile(), s);
    return s;
}

void TstSysSettings::placesOfMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("places");
    // A trailing dot with nothing after it means zero places; the count mask "0." is this case.
    QTest::newRow("no decimals") << "0." << 0;
    QTest::newRow("two") << "0.00" << 2;
    QTest::newRow("no dot") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    // The mask is trimmed before counting, so " 0.000 " gives 3.
    QTest::newRow("spaces around") << " 0.000 " << 3;
    // Ten zeros are capped at 8, matching the combo's nine choices from 0 to 8.
    QTest::newRow("more than the list offers") << "0.0000000000" << 8;
}

void TstSysSettings::placesOfMask()
{
    QFETCH(QString, mask);
    QFETCH(int, places);
    QCOMPARE(SysSettings::placesOf(mask), places);
}

void TstSysSettings::everyMaskRoundTrips()
{
    SysSettings::Editor e = editor();
    // Includes n = 0, where maskOf gives "0." rather than "0".
    for (int n = 0; n <= SysSettings::MaxDecimals; ++n) {
        const QString mask = QStringLiteral("0.") + QString(n, '0');
        QCOMPARE(SysSettings::maskOf(n), mask);
        // Each of the three on another count, so a mix-up shows.
        const int other = SysSettings::MaxDecimals - n;
        // For n = 2 this saves price 2, count MaxDecimals - 2 and money 2. A count written to the
        // price key would then fail the checks.
        e.saveDecimals({ n, other, n });
        const AppSettings s = nextStart();
        QCOMPARE(s.priceSet, mask);
        QCOMPARE(s.countSet, SysSettings::maskOf(other));
        QCOMPARE(s.moneySet, mask);
        const SysSettings::Decimals back = e.decimals();
        QCOMPARE(back.price, n);
        QCOMPARE(back.count, other);
        QCOMPARE(back.money, n);
    }
}

void TstSysSettings::switchesRoundTrip()
{
    SysSettings::Editor e = editor();
    // As a first start writes them: the two automatic codes on, the rest off.
    QHash<QString, bool> on = e.switchStates();
    // There are eleven switches. At first start only AutoEmpCode and AutoCusCode read true.
    QCOMPARE(on.size(), 11);
    for (auto it = on.cbegin(); it != on.cend(); ++it)
        QCOMPARE(it.value(), it.key() == "AutoEmpCode" || it.key() == "AutoCusCode");

    // Every switch is flipped, so a key the save skipped would still show its old value.
    for (auto it = on.begin(); it != on.end(); ++it)
        it.value() = !it.value();
    e.saveSwitches(on);
    QCOMPARE(e.switchStates(), on);
    const AppSettings s = nextStart();
    QCOMPARE(s.outIfTip, 1);
    QCOMPARE(s.ifZeroStock, 1);
    QCOMPARE(s.noOutStock, 1);
    QCOMPARE(s.startWarning, 1);
    QCOMPARE(s.ifLogin, 1);
    QCOMPARE(s.autoBackup, 1);
    QCOMPARE(s.noShow0, 1);
    QCOMPARE(s.autoEmpCode, 0);
    QCOMPARE(s.autoCusCode, 0);
    QCOMPARE(s.savedPopPrint, 1);
    QCOMPARE(s.saveAndSh, 1);

    // A file without the keys reads the defaults, and gets the keys in their order.
    QFile::remove(iniPath());
    const QHash<QString, bool> fresh = e.switchStates();
    QCOMPARE(fresh.value("AutoEmpCode"), true);
    QCOMPARE(fresh.value("IfZeroStock"), false);
    e.saveSwitches(fresh);
    QStringList order;
    for (const SysSettings::Switch &sw : SysSettings::switches())
        order << QString::fromLatin1(sw.key);
    QCOMPARE(IniFile(iniPath()).keys("SysSet"), order);
    QCOMPARE(order.mid(0, 3), QStringList({ "OutIfTip", "IfZeroStock", "NoOutStock" }));
}

void TstSysSettings::eachTabWritesOnlyItsOwn()
{
    SysSettings::Editor e = editor();
    // The company is saved first, then keys from other sections are added to the same file, to
    // show that later saves keep what they don't own.
    e.saveCompany({ "北京时装", "朝阳路1号", "王经理", "010-1", "010-2", "a@b.cn", "100000", "www.x.cn", "连锁" });
    IniFile ini(iniPath());
    ini.writeString("Servercfg", "PWD", "geheim");
    ini.writeString("POS", "Printer", "LPT1");
    QVERIFY(ini.save());

    QHash<QString, bool> on = e.switchStates();
    on["NoShow0"] = true;
    e.saveSwitches(on);
    AppSettings s = nextStart();
    // The switch save left the creation masks untouched.
    QCOMPARE(s.priceSet, QStringLiteral("0.00"));
    QCOMPARE(s.countSet, QStringLiteral("0."));
    QCOMPARE(e.company().name, QStringLiteral("北京时装"));

    e.saveDecimals({ 3, 0, 4 });
    s = nextStart();
    // The decimal save kept NoShow0 from the switch save, and saving count 0 wrote "0.".
    QCOMPARE(s.noShow0, 1);
    QCOMPARE(s.countSet, QStringLiteral("0."));
    QCOMPARE(s.moneySet, QStringLiteral("0.0000"));
    // Everything else in the file stays: other sections, the server, creation keys.
    const IniFile after(iniPath());
    QCOMPARE(after.readString("POS", "Printer"), QStringLiteral("LPT1"));
    QCOMPARE(after.readString("Servercfg", "PWD"), QStringLiteral("geheim"));
    // LastLoginUser and DBType are creation keys written in init. A decimal save must keep them.
    QCOMPARE(after.readString("SysSet", "LastLoginUser"), QStringLiteral("admin"));
    QCOMPARE(after.readString("SysSet", "DBType"), QStringLiteral("326"));

    // A company save leaves the file alone.
    const QByteArray file = fileBytes();
    e.saveCompany({ "上海时装", "", "", "", "", "", "", "", "" });
    QCOMPARE(fileBytes(), file);
}

void TstSysSettings::firstCompanySaveMakesTheRow()
{
    Tdm &dm = m_set->dm();
    // With no row, company() returns an empty name, and the first save has to insert the row.
    dm.exec("DELETE FROM ZlCompany");
    SysSettings::Editor e = editor();
    QCOMPARE(e.company().name, QString());
    // The name, address and note are padded with spaces to check that saving trims them.
    const Company c { " 翎拓服饰 ", " 广州市天河路 ", "李", "020-1234", "020-5678", "shop@lt.cn", "510000", "lt.cn",
        " 女装专卖 " };
    e.saveCompany(c);
    QCOMPARE(companyRows(), 1);
    e.saveCompany({ "翎拓服饰二店", "", "", "", "", "", "", "", "" });
    // A second save updates the single row instead of adding another.
    QCOMPARE(companyRows(), 1);
    // Saves c again so the read-back below compares against c and not the branch name.
    e.saveCompany(c);

    const Company back = e.company();
    QCOMPARE(back.name, QStringLiteral("翎拓服饰"));
    QCOMPARE(back.addr, QStringLiteral("广州市天河路"));
    QCOMPARE(back.man, QStringLiteral("李"));
    QCOMPARE(back.phone, QStringLiteral("020-1234"));
    QCOMPARE(back.fax, QStringLiteral("020-5678"));
    QCOMPARE(back.email, QStringLiteral("shop@lt.cn"));
    QCOMPARE(back.yb, QStringLiteral("510000"));
    QCOMPARE(back.url, QStringLiteral("lt.cn"));
    QCOMPARE(back.note, QStringLiteral("女装专卖"));
    // Stored trimmed, in the columns the start-up reads.
    QCOMPARE(dm.scalar("SELECT CompanyNote FROM ZlCompany").toString(), QStringLiteral("女装专卖"));
    // InitVar on a second connection fills m_set->settings() from the table, showing what a
    // start-up would load.
    std::unique_ptr<Tdm> next = m_set->openAnother();
    next->InitVar();
    QCOMPARE(m_set->settings().companyName, QStringLiteral("翎拓服饰"));
    QCOMPARE(m_set->settings().companyEmail, QStringLiteral("shop@lt.cn"));
}

void TstSysSettings::emptyCompanyNameRefused()
{
    SysSettings::Editor e = editor();
    e.saveCompany({ "翎拓服饰", "", "", "", "", "", "", "", "" });
    // A name of only spaces counts as empty.
    QCOMPARE(SysSettings::companyProblem({ "  ", "", "", "", "", "", "", "", "" }),
        QStringLiteral("企业名称不能为空，这里将作为所有报表的标题信息打印。"));
    // The refused save throws and keeps the stored row: the address stays empty rather than
    // becoming "地址".
    QVERIFY_THROWS_EXCEPTION(LtError, e.saveCompany({ "  ", "地址", "", "", "", "", "", "", "" }));
    QCOMPARE(e.company().name, QStringLiteral("翎拓服饰"));
    QCOMPARE(e.company().addr, QString());
}

void TstSysSettings::deniedOperatorWritesNothing()
{
    Tdm &dm = m_set->dm();
    SysSettings::Editor e = editor();
    QCOMPARE(e.refusal(), QString());
    // Turns off CanPop for mmSysSet for the signed-in code, which makes refusal return the
    // no-permission text.
    dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND ModuleEnName = ?", { "admin", "mmSysSet" });
    QCOMPARE(e.refusal(), QStringLiteral("您没有使用“系统全局参数设置”的权限。"));
    // All three saves must throw before writing anything, so the file bytes and the company name
    // stay as they were.
    const QByteArray file = fileBytes();
    QVERIFY_THROWS_EXCEPTION(LtError, e.saveCompany({ "别家", "", "", "", "", "", "", "", "" }));
    QVERIFY_THROWS_EXCEPTION(LtError, e.saveDecimals({ 5, 5, 5 }));
    QVERIFY_THROWS_EXCEPTION(LtError, e.saveSwitches({ { "OutIfTip", true } }));
    QCOMPARE(fileBytes(), file);
    QVERIFY(e.company().name != QStringLiteral("别家"));

    RecordingDialogs dialogs;
    TfrmSysSet w(dm);
    w.edtName->setText("别家");
    // The dialog shows the refusal as a single warning and doesn't save.
    w.btnSaveClick();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Warning);
    QCOMPARE(dialogs.lastText(), QStringLiteral("您没有使用“系统全局参数设置”的权限。"));
    QVERIFY(e.company().name != QStringLiteral("别家"));
}

void TstSysSettings::dialogSavesEachTab()
{
    Tdm &dm = m_set->dm();
    SysSettings::Editor e = editor();
    e.saveCompany({ "旧名称", "旧地址", "", "", "", "", "", "", "" });
    RecordingDialogs dialogs;
    TfrmSysSet w(dm);
    QCOMPARE(w.windowTitle(), QStringLiteral("系统设置"));
    // The dialog opens on the company tab, filled from the stored row.
    QCOMPARE(w.MainPage->currentWidget(), w.tbCompany);
    QCOMPARE(w.edtName->text(), QStringLiteral("旧名称"));
    QCOMPARE(w.edtAddr->text(), QStringLiteral("旧地址"));

    w.edtName->setText(" 新名称 ");
    w.edtURL->setText("www.lt.cn");
    // Only the edited fields change: the name is trimmed and the address keeps its old value.
    w.btnSaveClick();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Info);
    // The company tab's message ends with a full stop; the decimals tab's message below has none.
    QCOMPARE(dialogs.lastText(), QStringLiteral("保存成功。"));
    QCOMPARE(e.company().name, QStringLiteral("新名称"));
    QCOMPARE(e.company().addr, QStringLiteral("旧地址"));
    QCOMPARE(e.company().url, QStringLiteral("www.lt.cn"));

    w.MainPage->setCurrentWidget(w.tbFloat);
    QCOMPARE(w.cbbPrice->currentText(), QStringLiteral("2"));
    QCOMPARE(w.cbbCnt->currentText(), QStringLiteral("0"));
    QCOMPARE(w.cbbMoney->currentText(), QStringLiteral("2"));
    QVERIFY(!w.cbbPrice->isEditable());
    // The combo lists only the nine counts 0 to 8 and can't be typed into.
    QCOMPARE(w.cbbPrice->count(), 9);
    w.cbbPrice->setCurrentText("4");
    w.cbbCnt->setCurrentText("3");
    w.cbbMoney->setCurrentText("8");
    w.btnSaveClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("保存成功"));
    QCOMPARE(dialogs.messages.last().caption, Captions::Info);
    const AppSettings s = nextStart();
    // Choices 4, 3 and 8 become masks with that many zeros after the dot.
    QCOMPARE(s.priceSet, QStringLiteral("0.0000"));
    QCOMPARE(s.countSet, QStringLiteral("0.000"));
    QCOMPARE(s.moneySet, QStringLiteral("0.00000000"));

    // The running program keeps what it loaded at start.
    QCOMPARE(m_set->settings().priceSet, QStringLiteral("0.00"));

    // A visit to a tab reads it again; quantities back to none.
    w.MainPage->setCurrentWidget(w.tbSysSet);
    w.MainPage->setCurrentWidget(w.tbFloat);
    QCOMPARE(w.cbbCnt->currentText(), QStringLiteral("3"));
    w.cbbCnt->setCurrentText("0");
    w.btnSaveClick();
    // Choosing 0 writes "0.", as placesOf expects.
    QCOMPARE(nextStart().countSet, QStringLiteral("0."));
    w.MainPage->setCurrentWidget(w.tbCompany);
    w.MainPage->setCurrentWidget(w.tbFloat);
    QCOMPARE(w.cbbCnt->currentText(), QStringLiteral("0"));

    // The company on the next start.
    std::unique_ptr<Tdm> next = m_set->openAnother();
    next->InitVar();
    QCOMPARE(m_set->settings().companyName, QStringLiteral("新名称"));
}

void TstSysSettings::dialogShowsStockSwitches()
{
    RecordingDialogs dialogs;
    TfrmSysSet w(m_set->dm());
    w.show();
    w.MainPage->setCurrentWidget(w.tbSysSet);
    // The tab has one check box per switch, each one reachable by its key.
    QCOMPARE(w.switchBoxes.size(), SysSettings::switches().size());
    for (const SysSettings::Switch &sw : SysSettings::switches())
        QVERIFY2(w.switchBox(QString::fromLatin1(sw.key)), sw.key);
    QCheckBox *zero = w.findChild<QCheckBox *>("btnZero");
    QCheckBox *noOut = w.findChild<QCheckBox *>("btnIfOut");
    QVERIFY(zero && zero->isVisible());
    QVERIFY(noOut && noOut->isVisible());
    QCOMPARE(zero->text(), QStringLiteral("不允许负库存"));
    QCOMPARE(noOut->text(), QStringLiteral("当商品库存小于等于零时不允许出库"));
    // The boxes start from the file: the employee auto code on, the out tip off.
    QVERIFY(w.findChild<QCheckBox *>("btnEmpAutoCode")->isChecked());
    QVERIFY(!w.findChild<QCheckBox *>("btnOutTip")->isChecked());

    zero->setChecked(true);
    noOut->setChecked(true);
    w.findChild<QCheckBox *>("btnCusAutoCode")->setChecked(false);
    // Only the changed boxes flip; AutoEmpCode and OutIfTip keep their values.
    w.btnSaveClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("保存成功"));
    const AppSettings s = nextStart();
    QCOMPARE(s.ifZeroStock, 1);
    QCOMPARE(s.noOutStock, 1);
    QCOMPARE(s.autoCusCode, 0);
    QCOMPARE(s.autoEmpCode, 1);
    QCOMPARE(s.outIfTip, 0);
}

void TstSysSettings::dialogWarnsOnEmptyName()
{
    Tdm &dm = m_set->dm();
    // With no company row, a refused save would otherwise be the one that creates it.
    dm.exec("DELETE FROM ZlCompany");
    RecordingDialogs dialogs;
    TfrmSysSet w(dm);
    w.show();
    // The window has to be active before focus checks mean anything.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edtPhone->setFocus();
    w.edtName->setText("   ");
    w.edtAddr->setText("还在");
    w.btnSaveClick();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Warning);
    QCOMPARE(dialogs.lastText(), QStringLiteral("企业名称不能为空，这里将作为所有报表的标题信息打印。"));
    // The warning moves focus from the phone field to the name field.
    QCOMPARE(QApplication::focusWidget(), w.edtName);
    QCOMPARE(companyRows(), 0);
    // The dialog stays open and keeps what was typed, so the user can correct the name.
    QVERIFY(w.isVisible());
    QCOMPARE(w.edtAddr->text(), QStringLiteral("还在"));
}

void TstSysSettings::pictures()
{
    TfrmSysSet w(m_set->dm());
    w.show();
    for (QWidget *tab : { w.tbCompany, w.tbFloat, w.tbSysSet }) {
        w.MainPage->setCurrentWidget(tab);
        // Lets the layout settle on the tab just shown before widths are measured.
        QApplication::processEvents();
        // Nothing is cut: every caption gets the room its text needs.
        for (QLabel *label : tab->findChildren<QLabel *>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        for (QCheckBox *box : tab->findChildren<QCheckBox *>())
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        // Saves one image per tab, named after the tab's object name.
        screenshot(&w, QStringLiteral("sysset-") + tab->objectName());
    }
}

QTEST_MAIN(TstSysSettings)
#include "tst_syssettings.moc"
