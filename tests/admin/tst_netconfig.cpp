/*
 * Tests the server settings of the network edition: how NetConfig::classify sorts a driver or
 * server error text into an Answer, the order in which NetConfig::check reports bad fields, and
 * the TfrmNetConfig dialog, which loads the [Servercfg] section of an ini file in a temporary
 * directory and writes it back. The file is removed before each test, and every test that needs
 * one writes it before building the dialog, because the fields are already filled once
 * construction ends. The trial-connection tests aim either at port 1 on this computer or, when a
 * test server address is set, at that server. They compare the dialog's lastAnswer and the message
 * boxes recorded by RecordingDialogs.
 */
#include "accountsets.h"
#include "appsettings.h"
#include "inifile.h"
#include "lterror.h"
#include "netconfig.h"
#include "recordingdialogs.h"
#include "sql.h"
#include "testdb.h"
#include "tfrmnetconfig.h"
#include "windowtests.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using NetConfig::Answer;

// The server settings of the network edition, the dialog that edits them and
// its trial connection.
class TstNetConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void classify_data();
    void classify();
    void checksInOrder_data();
    void checksInOrder();

    void readsStoredServer();
    void localAndOtherServer();
    void saveWritesSectionAndKeepsTheRest();
    void saveRefusesAndFocuses();
    void deniedOperatorSavesNothing();
    void pictures();

    void testButtonClosedPort();
    void testButtonAgainstServer();
    void testConnectionMissingDatabase();

private:
    // All tests share this one path inside m_home, so the file's presence is the state that init
    // resets.
    QString iniPath() const { return m_home.path() + QStringLiteral("/SysSet.ini"); }
    void writeIni(const QString &text);
    // Server values pointing at the throwaway server, as the test connects to it.
    static NetConfig::Server testServer();

    // A QTemporaryDir is removed with its contents when it is destroyed, so nothing the tests
    // write outlives the test object.
    QTemporaryDir m_home;
};

void TstNetConfig::init()
{
    // Removing the file rather than emptying it lets tests tell "no file" apart from "empty file":
    // readsStoredServer relies on the defaults, and saveRefusesAndFocuses checks that the file
    // does not exist.
    QFile::remove(iniPath());
}

void TstNetConfig::writeIni(const QString &text)
{
    // WriteOnly truncates any earlier content. The QFile closes when it goes out of scope, so the
    // text is on disk before the caller builds the dialog.
    QFile f(iniPath());
    // On failure QVERIFY returns only from this helper, so the calling test goes on and fails
    // later at its own checks.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

NetConfig::Server TstNetConfig::testServer()
{
    // The address, port and user come from the settings that applyTestServer fills in. The port is
    // turned into text because Server holds it as a string, as in the dialog's field, and the
    // password is left empty.
    AppSettings s;
    applyTestServer(s);
    return { false, s.serverIP, QString::number(s.serverPort), s.loginNetName, QString() };
}

void TstNetConfig::classify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Answer>("answer");
    // Each row pairs an error text, in English, Chinese or a mix of the two, with the Answer that
    // classify must give. The rows include texts that match more than one pattern, to pin down
    // which match wins.
    QTest::newRow("refused")
        << "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n"
           "\tIs the server running on that host and accepting TCP/IP connections?\nQPSQL: Unable to connect"
        << Answer::Refused;
    QTest::newRow("refused, Chinese client") << "连接到\"192.168.1.9\"上的服务器，端口5432失败：拒绝连接\n"
                                                "\t服务器是否在该主机上运行并接受TCP/IP连接?"
                                             << Answer::Refused;
    QTest::newRow("unknown host")
        << "could not translate host name \"kasse-server\" to address: Name or service not known"
        << Answer::Unreachable;
    QTest::newRow("unknown host, Chinese")
        << "无法解释主机名 \"kasse-server\" 到地址: 未知的名称或服务" << Answer::Unreachable;
    // A timeout and a missing route are grouped with an unknown host name as Unreachable, apart
    // from a refused connection.
    QTest::newRow("timeout") << "connection to server at \"10.255.255.1\", port 5432 failed: timeout expired"
                             << Answer::Unreachable;
    QTest::newRow("no route") << "connection to server at \"10.1.1.1\", port 5432 failed: No route to host"
                              << Answer::Unreachable;
    // The "failed for user" text carries the connection prefix, yet the FATAL part decides the
    // answer.
    QTest::newRow("wrong password") << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
                                       "authentication failed for user \"sa\""
                                    << Answer::BadLogin;
    QTest::newRow("wrong password, Chinese server") << "致命错误:  用户 \"sa\" Password 认证失败" << Answer::BadLogin;
    QTest::newRow("no such user") << "FATAL:  role \"sa\" does not exist" << Answer::BadLogin;
    QTest::newRow("no such user, Chinese server") << "致命错误:  角色 \"sa\" 不存在" << Answer::BadLogin;
    // A missing password lands in BadLogin together with a wrong password and an unknown role.
    QTest::newRow("password needed") << "fe_sendauth: no password supplied" << Answer::BadLogin;
    QTest::newRow("no such database") << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database "
                                         "\"MutilDB\" does not exist"
                                      << Answer::NoDatabase;
    QTest::newRow("no such database, Chinese server") << "致命错误:  数据库 \"MutilDB\" 不存在" << Answer::NoDatabase;
    // The pg_hba text names the database too: it must not read as a missing one.
    QTest::newRow("host not allowed")
        << "FATAL:  no pg_hba.conf entry for host \"192.168.1.20\", user \"sa\", database "
           "\"MutilDB\", no encryption"
        << Answer::NotAllowed;
    // Text that matches nothing, and the empty string, both fall back to Other.
    QTest::newRow("something else") << "SSL SYSCALL error: EOF detected" << Answer::Other;
    QTest::newRow("nothing") << "" << Answer::Other;
}

void TstNetConfig::classify()
{
    QFETCH(QString, text);
    QFETCH(Answer, answer);
    // The raw text goes in unchanged, with its line breaks, tabs and the QPSQL suffix.
    QCOMPARE(NetConfig::classify(text), answer);
}

void TstNetConfig::checksInOrder_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    QTest::addColumn<NetConfig::Field>("field");
    using F = NetConfig::Field;
    // Several fields are wrong at once in most rows, and only the first in the order Server, Port,
    // User is reported. A server of " " counts as empty, so values are trimmed before they are
    // checked.
    QTest::newRow("all empty: the server first") << " "
                                                 << ""
                                                 << ""
                                                 << "服务器名或IP地址不能为空。" << F::Server;
    QTest::newRow("port empty") << "db"
                                << " "
                                << ""
                                << "请输入服务器端口号。" << F::Port;
    // 70000 is above 65535 and 0 is below 1, and both get the same message. The user is filled in
    // so that the port is the only fault.
    QTest::newRow("port out of range") << "db"
                                       << "70000"
                                       << "sa"
                                       << "服务器端口号应为 1 到 65535 之间的数字。" << F::Port;
    QTest::newRow("port zero") << "db"
                               << "0"
                               << "sa"
                               << "服务器端口号应为 1 到 65535 之间的数字。" << F::Port;
    // A user of blanks only counts as empty, and its message names sa as the default.
    QTest::newRow("user empty") << "db"
                                << "5432"
                                << "  "
                                << "数据库用户名不能为空。默认为：sa" << F::User;
    // Padding around every value is accepted. "No problem" is shown as an empty message together
    // with Field::None.
    QTest::newRow("fine") << " db "
                          << " 5432 "
                          << " sa "
                          << "" << F::None;
}

void TstNetConfig::checksInOrder()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, message);
    QFETCH(NetConfig::Field, field);
    // The password is empty in every row, and the "fine" row still passes, so check does not
    // require a password.
    const NetConfig::Problem p = NetConfig::check({ false, ip, port, user, QString() });
    QCOMPARE(p.message, message);
    QCOMPARE(p.field, field);
}

void TstNetConfig::readsStoredServer()
{
    {
        // The recorder lives only inside this block, where it proves that a dialog built with no
        // ini file raises no message.
        RecordingDialogs dialogs;
        TfrmNetConfig fresh(iniPath());
        QVERIFY(fresh.btnLocal->isChecked());
        QCOMPARE(fresh.edtIP->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(fresh.edtPort->text(), QStringLiteral("5432"));
        QCOMPARE(fresh.edtName->text(), QStringLiteral("sa"));
        QCOMPARE(fresh.edtPwd->text(), QString());
        QCOMPARE(fresh.edtPwd->echoMode(), QLineEdit::Password);
        QVERIFY(dialogs.messages.isEmpty());
    }
    // Another server may well be reached by the local address (a tunnel).
    writeIni("[Servercfg]\nLinkFlag=2\nServerIP=127.0.0.1\nServerPort=6543\nLoginNetName=kasse\nPWD=geheim\n");
    // LinkFlag=2 selects the other-server button even though the address is the loopback one, so
    // the button follows the flag, not the IP.
    TfrmNetConfig w(iniPath());
    QVERIFY(w.btnNet->isChecked());
    QCOMPARE(w.edtIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(w.edtPort->text(), QStringLiteral("6543"));
    QCOMPARE(w.edtName->text(), QStringLiteral("kasse"));
    QCOMPARE(w.edtPwd->text(), QStringLiteral("geheim"));
}

void TstNetConfig::localAndOtherServer()
{
    // LinkFlag=1 with the loopback address starts on the local button.
    writeIni("[Servercfg]\nLinkFlag=1\nServerIP=127.0.0.1\n");
    TfrmNetConfig w(iniPath());
    w.btnNet->click();
    QCOMPARE(w.edtIP->text(), QString());
    w.edtIP->setText("192.168.1.9");
    w.btnLocal->click();
    QCOMPARE(w.edtIP->text(), QStringLiteral("127.0.0.1"));
    // The port takes digits only.
    w.edtPort->clear();
    // keyClicks sends one key event per character. The field keeps 5, 4, 3, 2 and drops "a" and
    // "-".
    QTest::keyClicks(w.edtPort, "54a3-2");
    QCOMPARE(w.edtPort->text(), QStringLiteral("5432"));
}

void TstNetConfig::saveWritesSectionAndKeepsTheRest()
{
    // The [SysSet] keys and the empty PWD are written first so the test can show that saving
    // rewrites the server values and keeps the other section.
    writeIni("[SysSet]\nDBType=929\nLastLoginUser=u7\n[Servercfg]\nLinkFlag=1\nServerIP=127.0.0.1\nPWD=\n");
    RecordingDialogs dialogs;
    TfrmNetConfig w(iniPath());
    w.btnNet->click();
    // Every value is padded, and the read-back below expects all four trimmed, the password
    // included.
    w.edtIP->setText(" kasse-server ");
    w.edtPort->setText("6543");
    w.edtName->setText(" ltsale ");
    w.edtPwd->setText(" s3cret ");
    // A successful save shows exactly one Info message, marks the dialog saved and accepts it.
    w.btnSaveClick();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Info);
    QCOMPARE(dialogs.lastText(), QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"));
    QVERIFY(w.saved());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    // What the next start reads.
    const IniFile ini(iniPath());
    // Choosing the other-server button is stored as LinkFlag 2.
    QCOMPARE(ini.readString("Servercfg", "LinkFlag"), QStringLiteral("2"));
    // SysSet::read is given an empty IniFile as its second source, so every value checked comes
    // from the saved file.
    AppSettings s;
    SysSet::read(ini, IniFile(), s);
    QCOMPARE(s.serverIP, QStringLiteral("kasse-server"));
    QCOMPARE(s.serverPort, 6543);
    QCOMPARE(s.loginNetName, QStringLiteral("ltsale"));
    QCOMPARE(s.serverPassword, QStringLiteral("s3cret"));
    QCOMPARE(s.dbType, 929);
    QCOMPARE(s.lastLoginUser, QStringLiteral("u7"));
    // A file holding the password is for its owner's eyes only.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // None of the group or other read and write bits may be set, while the owner can still read
    // the file.
    QCOMPARE(QFile::permissions(iniPath()) & others, QFile::Permissions());
    QVERIFY(QFile::permissions(iniPath()) & QFile::ReadOwner);
}

void TstNetConfig::saveRefusesAndFocuses()
{
    RecordingDialogs dialogs;
    TfrmNetConfig w(iniPath());
    // The window must be shown and active before focusWidget can report which field received
    // focus.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Only the user field is wrong; the address and port keep their defaults and pass the check.
    w.edtName->setText("  ");
    w.btnSaveClick();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Warning);
    QCOMPARE(dialogs.lastText(), QStringLiteral("数据库用户名不能为空。默认为：sa"));
    // A refused save leaves the dialog open, moves focus to the faulty field and creates no file.
    QCOMPARE(QApplication::focusWidget(), w.edtName);
    QVERIFY(!w.saved());
    QVERIFY(w.isVisible());
    QVERIFY(!QFile::exists(iniPath()));
    // The trial connection checks the same fields first.
    w.btnTestClick();
    QCOMPARE(dialogs.lastText(), QStringLiteral("数据库用户名不能为空。默认为：sa"));
}

void TstNetConfig::deniedOperatorSavesNothing()
{
    // A SQLite account set provides the rights tables that the dialog consults when it is built
    // from a data module.
    TestAccountSet set(DbKind::Sqlite);
    QVERIFY(set.ok());
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("超级管理员")};
    // Clearing CanPop on admin's mmNetConn row denies this dialog to him.
    set.dm().exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = ? AND ModuleEnName = ?", {"admin", "mmNetConn"});
    RecordingDialogs dialogs;
    {
        // This constructor takes the data module instead of an ini path. The file checked at the
        // end is the set's sysSetPath.
        TfrmNetConfig w(set.dm());
        w.edtIP->setText("kasse-server");
        w.btnSaveClick();
        QVERIFY(!w.saved());
    }
    // The current user is reset before the comparisons, because a failing QCOMPARE returns at once
    // and would leave admin set for later tests.
    CurrentUser() = {};
    // The rights refusal is the only message: no field check or save message follows it.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("您没有使用“服务器连接设置”的权限。")});
    QCOMPARE(dialogs.messages[0].caption, Captions::Warning);
    QVERIFY(!QFile::exists(set.settings().sysSetPath()));
}

void TstNetConfig::pictures()
{
    TfrmNetConfig w(iniPath());
    w.show();
    // Nothing of the captions is cut: every label gets the width its text needs.
    for (QLabel *label : w.findChildren<QLabel *>())
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    screenshot(&w, QStringLiteral("netconfig"));
}

void TstNetConfig::testButtonClosedPort()
{
    // Port 1 on this computer: nothing listens there.
    writeIni("[Servercfg]\nLinkFlag=1\nServerIP=127.0.0.1\nServerPort=1\nLoginNetName=postgres\n");
    RecordingDialogs dialogs;
    TfrmNetConfig w(iniPath());
    // The trial uses what the dialog loaded from the file; nothing is typed.
    w.btnTestClick();
    QCOMPARE(w.lastAnswer(), Answer::Refused);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].caption, Captions::Warning);
    // The expected text is built by the same describe call with the server catalogue name, so the
    // wording is defined in one place.
    QCOMPARE(dialogs.lastText(), NetConfig::describe(Answer::Refused, AccountSets::ServerCatalogueName));
    // A trial writes nothing and leaves no connection behind.
    QVERIFY(!w.saved());
    // The file still exists, is not empty and still holds port 1, so the trial did not rewrite it.
    QVERIFY(QFile(iniPath()).size() > 0 && IniFile(iniPath()).readString("Servercfg", "ServerPort") == "1");
    // Connection names from the trial start with netconfig-test, so any such name still listed by
    // QSqlDatabase was left open.
    for (const QString &name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith("netconfig-test"), qPrintable(name));
}

void TstNetConfig::testButtonAgainstServer()
{
    // The test runs only when a test server address is configured.
    LT_REQUIRE_BACKEND(!TestDb::serverAddress().isEmpty());
    AppSettings s;
    applyTestServer(s);
    // The catalogue the button tries, as the network edition makes it.
    try {
        AccountSets::createServerCatalogue(s);
    } catch (const LtError &) {
        // Another test on the same server made it in the meantime; the button's answer tells.
    }

    // The test server trusts every login: one role is made to give its password.
    const QString admin = QStringLiteral("netconfig-admin");
    // This flag stays false when pg_hba.conf cannot be changed, and the wrong-password checks at
    // the end are then skipped.
    bool passwordChecked = false;
    {
        // The admin connection has its own name, so it can be removed by that name without
        // touching the dialog's connections.
        QSqlDatabase db = openConnection(ConnectionTarget::postgres(s, "postgres"), admin);
        // The role is dropped first so that a role left by an earlier run does not make CREATE
        // ROLE fail.
        Sql::run(db, "DROP ROLE IF EXISTS lt_pw_test");
        Sql::run(db, "CREATE ROLE lt_pw_test LOGIN PASSWORD 'right-one'");
        // The file's path and its text are both read through the server, with current_setting and
        // pg_read_file.
        const QString hbaFile = Sql::scalar(db, "SELECT current_setting('hba_file')").toString();
        const QString hba = Sql::scalar(db, "SELECT pg_read_file(current_setting('hba_file'))").toString();
        const QString rule = QStringLiteral("host all lt_pw_test 127.0.0.1/32 scram-sha-256");
        // If the rule is already present from an earlier run, nothing needs to be written.
        if (hba.contains(rule)) {
            // COPY's text form escapes backslashes and tabs on output, so a file containing them
            // would come back changed; such a file is left alone.
            passwordChecked = true;
        } else if (!hba.contains('\\') && !hba.contains('\t')) {
            // Line by line, since COPY's text form writes a line break inside a value as "\n".
            Sql::run(db,
                QStringLiteral("COPY (SELECT unnest(string_to_array(%1, E'\\n'))) TO %2")
                    .arg(Sql::scalar(db, "SELECT quote_literal(?)", { rule + '\n' + hba.trimmed() }).toString(),
                        Sql::scalar(db, "SELECT quote_literal(?)", { hbaFile }).toString()));
            Sql::scalar(db, "SELECT pg_reload_conf()");
            passwordChecked = true;
        }
        // The connection is closed and its handle is released at the end of the block before
        // removeDatabase, which otherwise warns that the connection is still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(admin);

    const NetConfig::Server server = testServer();
    // The test server is stored as another server with no password, so the dialog loads it from
    // the file.
    writeIni(QStringLiteral("[Servercfg]\nLinkFlag=2\nServerIP=%1\nServerPort=%2\nLoginNetName=%3\n")
                 .arg(server.ip, server.port, server.user));
    RecordingDialogs dialogs;
    TfrmNetConfig w(iniPath());
    w.btnTestClick();
    QCOMPARE(w.lastAnswer(), Answer::Ok);
    QCOMPARE(dialogs.messages.last().caption, Captions::Info);
    QCOMPARE(dialogs.lastText(), QStringLiteral("连接成功，服务器上的数据库“MutilDB”可以使用。"));

    // Even a server that trusts every login rejects a role that does not exist, which gives
    // BadLogin.
    w.edtName->setText("lt_nobody");
    w.btnTestClick();
    QCOMPARE(w.lastAnswer(), Answer::BadLogin);
    QCOMPARE(dialogs.lastText(), QStringLiteral("连接失败：数据库用户名或密码错误。"));

    if (!passwordChecked)
        QSKIP("the test server's pg_hba.conf could not be changed to ask for a password");
    w.edtName->setText("lt_pw_test");
    w.edtPwd->setText("wrong-one");
    // The server reads its pg_hba.conf again a moment after being told to.
    QTRY_COMPARE_WITH_TIMEOUT((w.btnTestClick(), w.lastAnswer()), Answer::BadLogin, 5000);
    QCOMPARE(dialogs.messages.last().caption, Captions::Warning);
    QVERIFY2(!dialogs.lastText().contains("wrong-one"), "the password never shows in a message");
    w.edtPwd->setText("right-one");
    w.btnTestClick();
    // The right password succeeds for the same role, so the earlier failure came from the password
    // check and not from the role.
    QCOMPARE(w.lastAnswer(), Answer::Ok);
}

void TstNetConfig::testConnectionMissingDatabase()
{
    LT_REQUIRE_BACKEND(!TestDb::serverAddress().isEmpty());
    // testConnection is called directly, without the dialog, with lt_no_such_db as the database it
    // tries.
    const NetConfig::TestResult r = NetConfig::testConnection(testServer(), "lt_no_such_db");
    QCOMPARE(r.answer, Answer::NoDatabase);
    // The message is the describe text for that database name, so the name the caller asked for
    // appears in it.
    QCOMPARE(r.message, NetConfig::describe(Answer::NoDatabase, "lt_no_such_db"));
}

// QTEST_MAIN creates a full application object, which the dialog's widgets need.
QTEST_MAIN(TstNetConfig)
#include "tst_netconfig.moc"
