/*
 * Drives the login, password recovery and account set windows offscreen by calling their handler
 * slots directly and finding their child widgets by object name. A RecordingDialogs object in each
 * test records the message texts and captions the windows produce, and supplies queued yes/no
 * answers and typed inputs, so no dialog has to be clicked. init builds a SQLite account set,
 * clears CurrentUser and adds the disabled operator u2, who does have a question and a hashed
 * answer. The tests then check field contents, the windows' CanLogin flag, CurrentUser, the
 * settings file and the stored password hash.
 */
#include "inifile.h"
#include "passwordhash.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "tfrmgetpassword.h"
#include "tfrmlogin.h"
#include "tfrmselectdb.h"
#include "accountsets.h"
#include "startup.h"

#include <QPlainTextEdit>
#include <QTableWidget>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The login window driven through its handlers, offscreen.
class TstLoginWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_set.reset(); }
    void defaultsToAdministrator();
    void lastOperatorDeleted();
    void disabledOperatorIsListed();
    void recoveryWindow();
    void recoveryQuestionFollowsOperator_data();
    void recoveryQuestionFollowsOperator();
    void accountSetWindow();

private:
    // Looks up a child by object name; a missing or misnamed widget gives a null pointer, which
    // the test then dereferences.
    template<typename T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }
    std::unique_ptr<TestAccountSet> m_set;
};

void TstLoginWindow::init()
{
    // Only the SQLite backend is used here.
    m_set = std::make_unique<TestAccountSet>(DbKind::Sqlite);
    CurrentUser() = {};
    m_set->dm().exec("INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan) VALUES (?, ?, ?, ?, ?, ?)",
                     {"u2", "停用者", PasswordHash::hash(""), 0, "我的生日是多少", PasswordHash::hash("0101")});
}

void TstLoginWindow::defaultsToAdministrator()
{
    RecordingDialogs dialogs;
    TfrmLogin w(m_set->dm());
    w.show();
    // Fresh settings put the administrator into the code and name fields.
    QCOMPARE(child<QLineEdit>(&w, "edtCode")->text(), QStringLiteral("admin"));
    QCOMPARE(child<QComboBox>(&w, "cbbName")->currentText(), QStringLiteral("超级管理员"));
    QCOMPARE(w.windowTitle(), QStringLiteral("系统登陆"));
    // LTSALE_SCREENSHOTS=DIR keeps a picture of the window for a look by eye.
    if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/login.png");
    child<QLineEdit>(&w, "edtPassWord")->setText("wrong");
    // A wrong password gives a single message with the prompt caption, leaves CanLogin false and
    // clears the password field.
    w.btnLoginClick();
    QCOMPARE(dialogs.texts(), QStringList{"登陆失败，验证用户和密码错误，请重新输入您的密码。"});
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("提示"));
    QVERIFY(!w.CanLogin);
    QVERIFY(child<QLineEdit>(&w, "edtPassWord")->text().isEmpty());
    // The field is now empty, which is the administrator's default password, so the same click
    // succeeds.
    w.btnLoginClick();
    QVERIFY(w.CanLogin);
    QCOMPARE(CurrentUser().code, QStringLiteral("admin"));
    QCOMPARE(IniFile(m_set->settings().sysSetPath()).readString("SysSet", "LastLoginUser"), QStringLiteral("admin"));
}

void TstLoginWindow::lastOperatorDeleted()
{
    RecordingDialogs dialogs;
    // Automatic login is on, but the remembered code belongs to no operator, so the name box
    // starts empty and login stops at the empty name.
    m_set->settings().ifLogin = 1;
    m_set->settings().lastLoginUser = QStringLiteral("gone");
    TfrmLogin w(m_set->dm());
    w.show();
    QVERIFY(child<QComboBox>(&w, "cbbName")->currentText().isEmpty());
    w.btnLoginClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("用户名称不能为空。"));
    // Choosing a name fixes it.
    auto *names = child<QComboBox>(&w, "cbbName");
    names->setCurrentIndex(names->findText(QStringLiteral("超级管理员")));
    // A programmatic setCurrentIndex is not treated as the user's choice here, so the handler is
    // called by hand to fill the code from the name.
    w.cbbNameSelect();
    QCOMPARE(child<QLineEdit>(&w, "edtCode")->text(), QStringLiteral("admin"));
    w.btnLoginClick();
    QVERIFY(w.CanLogin);
}

void TstLoginWindow::disabledOperatorIsListed()
{
    RecordingDialogs dialogs;
    TfrmLogin w(m_set->dm());
    w.show();
    auto *names = child<QComboBox>(&w, "cbbName");
    w.fillNames();
    QVERIFY(names->findText(QStringLiteral("停用者")) >= 0);
    names->setCurrentIndex(names->findText(QStringLiteral("停用者")));
    w.cbbNameSelect();
    // A disabled operator can be chosen from the list, but the login is then refused.
    w.btnLoginClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("该用户已经被停用，请您联系管理员开通用户。"));
    QVERIFY(!w.CanLogin);
}

void TstLoginWindow::recoveryWindow()
{
    RecordingDialogs dialogs;
    TfrmGetPassWord w(m_set->dm());
    w.show();
    auto *code = child<QComboBox>(&w, "edtUserCode");
    QVERIFY(code->isEditable());
    // The code box lists only admin and u2, in that order, and starts with no text.
    QCOMPARE(code->count(), 2);
    QCOMPARE(code->itemText(0), QStringLiteral("admin"));
    QCOMPARE(code->itemText(1), QStringLiteral("u2"));
    QVERIFY(code->currentText().isEmpty());
    code->setEditText("admin");
    // Leaving the box is simulated by calling its handler; admin has no question, so OK stops at
    // the missing question.
    w.edtUserCodeExit();
    w.btnOKClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("请输入密码提示问题。"));
    code->setEditText("u2");
    w.edtUserCodeExit();
    QCOMPARE(child<QLineEdit>(&w, "edtWen")->text(), QStringLiteral("我的生日是多少"));
    child<QLineEdit>(&w, "edtTi")->setText("0101");
    child<QLineEdit>(&w, "edtNewPWD")->setText("abc");
    child<QLineEdit>(&w, "edtNewPWD2")->setText("abc");
    w.btnOKClick();
    // The success message uses its own caption, and the stored hash now verifies against the new
    // password.
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("友情提示"));
    QVERIFY(PasswordHash::verify(m_set->dm().scalar("SELECT UserPassWord FROM ZlUserInfo WHERE UserCode='u2'").toString(), "abc"));
    // No recorded message may contain text in the Argon2 hash format.
    for (const QString &t : dialogs.texts())
        QVERIFY(!t.contains(QStringLiteral("$argon2")));
}

void TstLoginWindow::recoveryQuestionFollowsOperator_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("arrow keys") << "keys";
    QTest::newRow("typed") << "typed";
}

void TstLoginWindow::recoveryQuestionFollowsOperator()
{
    QFETCH(QString, how);
    m_set->dm().exec("INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan) VALUES (?, ?, ?, ?, ?, ?)",
                     {"u3", "收银员", PasswordHash::hash(""), 1, "我的家乡在那里", PasswordHash::hash("杭州")});
    RecordingDialogs dialogs;
    TfrmGetPassWord w(m_set->dm());
    w.show();
    // The window must be exposed before the popup, key presses and focus changes below have any
    // effect.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *code = child<QComboBox>(&w, "edtUserCode");
    auto *question = child<QLineEdit>(&w, "edtWen");
    const auto choose = [&](const QString &wanted) {
        const int i = code->findText(wanted);
        QVERIFY(i >= 0);
        if (how == "mouse") {
            // As a click in the drop-down list does it: the index changes, then activated.
            code->showPopup();
            QAbstractItemView *list = code->view();
            QTRY_VERIFY(list->isVisible());
            const QRect r = list->visualRect(list->model()->index(i, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTRY_VERIFY(!list->isVisible());
        } else if (how == "keys") {
            code->setFocus();
            // Arrow keys on the closed box move the index one step at a time, so it steps until
            // the wanted entry is reached.
            while (code->currentIndex() != i)
                QTest::keyClick(code, code->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
        } else {
            // Typing replaces the text in the box's line edit, and moving focus to the answer
            // field is what tells the window the code box was left.
            code->setFocus();
            QTRY_VERIFY(code->lineEdit()->hasFocus());
            code->lineEdit()->clear();
            QTest::keyClicks(code->lineEdit(), wanted);
            child<QLineEdit>(&w, "edtTi")->setFocus();
            QTRY_VERIFY(child<QLineEdit>(&w, "edtTi")->hasFocus());
        }
        // Whichever way was used, the box must show the chosen code before the question is
        // checked.
        QCOMPARE(code->currentText(), wanted);
    };
    choose("u2");
    QCOMPARE(question->text(), QStringLiteral("我的生日是多少"));
    choose("u3");
    QCOMPARE(question->text(), QStringLiteral("我的家乡在那里"));
    // An operator without a question leaves the box empty, not showing the previous one's.
    choose("admin");
    QVERIFY(question->text().isEmpty());
    choose("u3");
    QCOMPARE(question->text(), QStringLiteral("我的家乡在那里"));
    // A question typed for the same operator stays when the code box is left again.
    question->setText("我的家乡在哪里");
    w.edtUserCodeExit();
    QCOMPARE(question->text(), QStringLiteral("我的家乡在哪里"));
    // None of the three ways of choosing may raise a message.
    QVERIFY(dialogs.messages.isEmpty());
}

void TstLoginWindow::accountSetWindow()
{
    RecordingDialogs dialogs;
    QTemporaryDir home;
    AppSettings s;
    // The home folder, the database kind and the local account files are prepared in this order
    // before the window reads the settings; the grid then holds only the default account set.
    Startup::prepareHome(s, home.path());
    Startup::readKind(s);
    AccountSets::ensureLocalFiles(s);
    TfrmSelectDB w(s);
    QVERIFY(w.isReady());
    auto *grid = child<QTableWidget>(&w, "DBGrid1");
    QCOMPARE(grid->rowCount(), 1);

    {
        // The add window lives in its own scope and is gone before the list is reloaded; a name
        // that already exists is refused, and a new name with a note is created.
        TfrmAddDB add(s, &w);
        child<QLineEdit>(&add, "edtName")->setText("默认账套");
        add.btnOKClick();
        QCOMPARE(dialogs.lastText(), QStringLiteral("该账套文件已存在，请重新输入。"));
        child<QLineEdit>(&add, "edtName")->setText("分店");
        child<QPlainTextEdit>(&add, "mmNote")->setPlainText("二号店");
        add.btnOKClick();
        QCOMPARE(dialogs.lastText(), QStringLiteral("建立账套成功。"));
    }
    // The grid is not refreshed by the add window, so the list is reloaded by hand.
    w.loadList();
    QCOMPARE(grid->rowCount(), 2);
    if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/selectdb.png");

    // Delete: confirm, then the default password.
    grid->setCurrentCell(grid->findItems(QStringLiteral("分店"), Qt::MatchExactly).first()->row(), 0);
    // The queued answer confirms the delete, and the queued input supplies the password it asks
    // for next.
    dialogs.answers = {true};
    dialogs.inputs = {QStringLiteral("qz-r.kvw")};
    w.btnDelClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("该账套已删除。"));
    QCOMPARE(grid->rowCount(), 1);

    grid->setCurrentCell(0, 0);
    // Entering with the remaining row selected sets CanLogin and records that set's name as the
    // current database.
    w.btnInClick();
    QVERIFY(w.CanLogin);
    QCOMPARE(s.currentDBName, QStringLiteral("默认账套"));
}

QTEST_MAIN(TstLoginWindow)
#include "tst_loginwindow.moc"
