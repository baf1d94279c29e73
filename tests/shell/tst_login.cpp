/*
 * Checks the Login functions against a fresh TestAccountSet in every test, once for each backend
 * row that TestDb::addBackendRows supplies. init builds the set, requires its backend, clears
 * CurrentUser and seeds two operators: u1 is active with a password and a hint, and u2 is disabled
 * with an empty password and no answer. Each test calls Login on m_set->dm() and checks the
 * Outcome's ok, message and focus, and sometimes CurrentUser or the LastLoginUser entry in the
 * settings file. cleanup drops the set, so no operator or password change carries over to the next
 * test.
 */
#include "inifile.h"
#include "login.h"
#include "passwordhash.h"
#include "testdb.h"

#include <QTest>

// Login and own-password rules on both backends.
class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    // Every test function below runs once per backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }
    void loginChecksInOrder_data();
    void loginChecksInOrder();
    void successRemembersOperator();
    void sameNameOperators();
    void forgottenPasswordReset();
    void hintQuestion();
    void ownPasswordTwiceInOneRun();

private:
    void addOperator(const QString &code, const QString &name, const QString &password, int state,
                     const QString &question = {}, const QString &answer = {});
    std::unique_ptr<TestAccountSet> m_set;
};

void TstLogin::init()
{
    // The set must exist before its ok() is checked and before addOperator writes through its
    // dm().
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // Clearing the remembered operator stops a login in an earlier test from showing through;
    // loginChecksInOrder asserts it stays invalid after each failure.
    CurrentUser() = {};
    addOperator("u1", "张三", "Secret", 1, "我的生日是多少", "0101");
    addOperator("u2", "停用者", "", 0);
}

void TstLogin::addOperator(const QString &code, const QString &name, const QString &password, int state,
                           const QString &question, const QString &answer)
{
    // Passwords are stored hashed, even an empty one, while an empty answer is stored as a null
    // string, so u2 has no answer to recover with; the admin operator the tests use is never
    // inserted here.
    m_set->dm().exec("INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan) VALUES (?, ?, ?, ?, ?, ?)",
                     {code, name, PasswordHash::hash(password), state, question,
                      answer.isEmpty() ? QString() : PasswordHash::hash(answer)});
}

void TstLogin::loginChecksInOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // Each row fails at a different check, and the message and focus field together show which one
    // fired; a code of one space counts as missing.
    QTest::newRow("no code") << " " << "" << "" << "请键入用户编码。" << int(Login::Field::Code);
    QTest::newRow("no name") << "u1" << "" << "Secret" << "用户名称不能为空。" << int(Login::Field::Name);
    QTest::newRow("unknown code") << "nobody" << "x" << "" << "此用户编码不存在。" << int(Login::Field::Code);
    // u2's stored password is the hash of an empty string, so the empty password here would match;
    // the row shows that the disabled state rejects the login anyway, with no field focused.
    QTest::newRow("disabled") << "u2" << "停用者" << "" << "该用户已经被停用，请您联系管理员开通用户。" << int(Login::Field::None);
    QTest::newRow("wrong password") << "u1" << "张三" << "nope" << "登陆失败，验证用户和密码错误，请重新输入您的密码。" << int(Login::Field::Password);
    // Stored hashes compare exactly: another case is another password.
    QTest::newRow("other case") << "u1" << "张三" << "secret" << "登陆失败，验证用户和密码错误，请重新输入您的密码。" << int(Login::Field::Password);
    // The quotes are taken as literal text of a code, so the lookup finds no such operator and
    // fails at the code check.
    QTest::newRow("injection") << "u1' OR '1'='1" << "张三" << "' OR '1'='1" << "此用户编码不存在。" << int(Login::Field::Code);
}

void TstLogin::loginChecksInOrder()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(int, focus);
    const Login::Outcome o = Login::login(m_set->dm(), code, name, password);
    QVERIFY(!o.ok);
    QCOMPARE(o.message, message);
    QCOMPARE(int(o.focus), focus);
    QVERIFY(!CurrentUser().isValid());
}

void TstLogin::successRemembersOperator()
{
    // Surrounding spaces on code, name and password are all ignored, and a success both fills
    // CurrentUser and writes the code to LastLoginUser.
    QVERIFY(Login::login(m_set->dm(), " u1 ", "张三 ", " Secret ").ok);
    QCOMPARE(CurrentUser().code, QStringLiteral("u1"));
    QCOMPARE(CurrentUser().name, QStringLiteral("张三"));
    QCOMPARE(IniFile(m_set->settings().sysSetPath()).readString("SysSet", "LastLoginUser"), QStringLiteral("u1"));
    // The administrator's default empty password.
    QVERIFY(Login::login(m_set->dm(), "admin", "超级管理员", "").ok);
    QCOMPARE(Login::byCode(m_set->dm(), "admin")->name, QStringLiteral("超级管理员"));
    // An unknown code gives an empty result rather than an operator.
    QVERIFY(!Login::byCode(m_set->dm(), "deleted"));
    // The name list includes disabled operators.
    QVERIFY(Login::operatorNames(m_set->dm()).contains(QStringLiteral("停用者")));
}

void TstLogin::sameNameOperators()
{
    addOperator("u0", "张三", "other", 1);
    // With two operators named alike, the lookup by name is expected to return u0, even though u0
    // was inserted after u1.
    QCOMPARE(Login::byName(m_set->dm(), "张三")->code, QStringLiteral("u0"));
    QCOMPARE(Login::operatorNames(m_set->dm()).count(QStringLiteral("张三")), 2);
    // Each logs in with his own code and password.
    QVERIFY(!Login::login(m_set->dm(), "u0", "张三", "Secret").ok);
    QVERIFY(Login::login(m_set->dm(), "u1", "张三", "Secret").ok);
}

void TstLogin::forgottenPasswordReset()
{
    Tdm &dm = m_set->dm();
    QCOMPARE(Login::storedQuestion(dm, "u1"), QStringLiteral("我的生日是多少"));
    // The code, question and answer are checked for emptiness in that order, and a question of one
    // space counts as empty.
    QCOMPARE(Login::recoverPassword(dm, "", "q", "a", "", "").message, QStringLiteral("请输入用户编码。"));
    QCOMPARE(Login::recoverPassword(dm, "u1", " ", "a", "", "").message, QStringLiteral("请输入密码提示问题。"));
    QCOMPARE(Login::recoverPassword(dm, "u1", "我的生日是多少", "", "", "").message, QStringLiteral("请输入密码提示答案。"));
    // A wrong answer gets the same general failure message rather than saying which field was
    // wrong.
    QCOMPARE(Login::recoverPassword(dm, "u1", "我的生日是多少", "0102", "n", "n").message,
             QStringLiteral("密码找回失败，请正确填入您的信息。"));
    // An operator without an answer cannot recover anything.
    QCOMPARE(Login::recoverPassword(dm, "u2", "", "x", "n", "n").message, QStringLiteral("请输入密码提示问题。"));
    QCOMPARE(Login::recoverPassword(dm, "u1", "我的生日是多少", "0101", "new", "neu").message,
             QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    // The spaces around the answer are ignored, and the success message must not echo the old
    // password.
    const Login::Outcome o = Login::recoverPassword(dm, "u1", "我的生日是多少", " 0101 ", "new", "new");
    QVERIFY(o.ok);
    QVERIFY(!o.message.contains(QStringLiteral("Secret")));
    // Only the new password works afterwards.
    QVERIFY(!Login::login(dm, "u1", "张三", "Secret").ok);
    QVERIFY(Login::login(dm, "u1", "张三", "new").ok);
}

void TstLogin::hintQuestion()
{
    Tdm &dm = m_set->dm();
    QCOMPARE(Login::changeHint(dm, "", "", "", "", "", "").message,
             QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
    // A wrong answer and a wrong password give the same message.
    QCOMPARE(Login::changeHint(dm, "u1", "Secret", "我的生日是多少", "wrong", "q2", "a2").message,
             QStringLiteral("密码或密码提示问题错误，请重新输入。"));
    QCOMPARE(Login::changeHint(dm, "u1", "bad", "我的生日是多少", "0101", "q2", "a2").message,
             QStringLiteral("密码或密码提示问题错误，请重新输入。"));
    QVERIFY(Login::changeHint(dm, "u1", "Secret", "我的生日是多少", "0101", "我的家乡在那里", "杭州").ok);
    QCOMPARE(Login::storedQuestion(dm, "u1"), QStringLiteral("我的家乡在那里"));
    const QString stored = dm.scalar("SELECT UserDaan FROM ZlUserInfo WHERE UserCode = 'u1'").toString();
    // The new answer is stored hashed, yet recoverPassword still accepts it in plain text.
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(Login::recoverPassword(dm, "u1", "我的家乡在那里", "杭州", "x", "x").ok);
    // The administrator has no question yet and sets his first one.
    QVERIFY(Login::changeHint(dm, "admin", "", "", "", "我最爱的人是谁", "猫").ok);
    QCOMPARE(Login::hintQuestions().size(), 10);
}

void TstLogin::ownPasswordTwiceInOneRun()
{
    Tdm &dm = m_set->dm();
    QVERIFY(Login::login(dm, "u1", "张三", "Secret").ok);
    QCOMPARE(Login::changeOwnPassword(dm, "", "", "", "").message, QStringLiteral("当前用户不能为空。"));
    // The old password is compared with case, as at login.
    QCOMPARE(Login::changeOwnPassword(dm, "u1", "secret", "a", "a").message, QStringLiteral("旧密码不正确。"));
    QCOMPARE(Login::changeOwnPassword(dm, "u1", "Secret", "a", "b").message, QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    QVERIFY(Login::changeOwnPassword(dm, "u1", "Secret", "first", "first").ok);
    // The first change took effect at once, so the old password is no longer accepted in the same
    // run.
    QCOMPARE(Login::changeOwnPassword(dm, "u1", "Secret", "second", "second").message, QStringLiteral("旧密码不正确。"));
    // An empty new password is allowed, and the login after it succeeds with an empty password.
    QVERIFY(Login::changeOwnPassword(dm, "u1", "first", "", "").ok);
    QVERIFY(Login::login(dm, "u1", "张三", "").ok);
}

QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
