/*
 * Reads and writes the [Servercfg] section of the settings ini, checks the dialog's values, and
 * tries a PostgreSQL connection whose failure text is sorted into an Answer. read and save share
 * the key names and the LinkFlag encoding: 1 for a local server, 2 otherwise. testConnection opens
 * a connection under a unique name, closes and removes it, then passes any error through classify
 * and describe. Its message comes from describe except when the QPSQL driver is absent.
 */
#include "netconfig.h"

#include "inifile.h"
#include "lterror.h"
#include "menuright.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace NetConfig {

namespace {

const QString kServer = QStringLiteral("Servercfg");

// The expression is built on each call and is case-insensitive, so English texts match in any
// letter case.
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption)
        .match(text)
        .hasMatch();
}

} // namespace

Server read(const QString &sysSetPath)
{
    IniFile ini;
    ini.load(sysSetPath);
    // A default-built Server supplies the fallbacks, so a missing key reads as the struct's
    // default; PWD falls back to empty.
    const Server d;
    Server s;
    // Any LinkFlag other than 1, such as the 2 that save writes, reads as not local.
    s.local = ini.readInteger(kServer, QStringLiteral("LinkFlag"), 1) == 1;
    s.ip = ini.readString(kServer, QStringLiteral("ServerIP"), d.ip);
    s.port = ini.readString(kServer, QStringLiteral("ServerPort"), d.port);
    s.user = ini.readString(kServer, QStringLiteral("LoginNetName"), d.user);
    s.password = ini.readString(kServer, QStringLiteral("PWD"));
    return s;
}

Problem check(const Server &server)
{
    if (server.ip.trimmed().isEmpty())
        return { QStringLiteral("服务器名或IP地址不能为空。"), Field::Server };
    const QString port = server.port.trimmed();
    if (port.isEmpty())
        return { QStringLiteral("请输入服务器端口号。"), Field::Port };
    // toInt fails on text like "54a"; "0" or "70000" parse but are refused by the range test.
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return { QStringLiteral("服务器端口号应为 1 到 65535 之间的数字。"), Field::Port };
    if (server.user.trimmed().isEmpty())
        return { QStringLiteral("数据库用户名不能为空。默认为：sa"), Field::User };
    return {};
}

void save(const QString &sysSetPath, const Server &server)
{
    IniFile ini;
    QString error;
    // Loading first means the write keeps the file's other keys; a load failure throws before
    // anything is written.
    if (!ini.load(sysSetPath, &error))
        throw LtError(error);
    ini.writeInteger(kServer, QStringLiteral("LinkFlag"), server.local ? 1 : 2);
    ini.writeString(kServer, QStringLiteral("ServerIP"), server.ip.trimmed());
    ini.writeString(kServer, QStringLiteral("ServerPort"), server.port.trimmed());
    ini.writeString(kServer, QStringLiteral("LoginNetName"), server.user.trimmed());
    ini.writeString(kServer, QStringLiteral("PWD"), server.password.trimmed());
    if (!ini.save(&error))
        throw LtError(error);
}

QString refusal(const Tdm &dm, const QString &userCode)
{
    return menuRefusal(dm, userCode, MenuName, QStringLiteral("服务器连接设置"));
}

Answer classify(const QString &errorText)
{
    // simplified() folds line breaks and runs of spaces into single spaces, so multi-line driver
    // texts match as one line.
    const QString t = errorText.simplified();
    if (t.isEmpty())
        return Answer::Other;
    // Login and pg_hba refusals before the missing database: a pg_hba refusal
    // names the database it was asked for. Chinese texts are those of libpq's and
    // the server's own translations (the server answers in its lc_messages).
    if (matches(t,
            R"(password authentication failed|authentication failed for user|no password supplied|)"
            R"(role "[^"]*" does not exist|认证失败|角色 ?"[^"]*" ?不存在|没有提供口令|密码认证失败)"))
        return Answer::BadLogin;
    if (matches(t, R"(pg_hba\.conf)"))
        return Answer::NotAllowed;
    if (matches(t, R"(database "[^"]*" does not exist|数据库 ?"[^"]*" ?不存在)"))
        return Answer::NoDatabase;
    if (matches(t, R"(connection refused|accepting TCP/IP connections|拒绝连接|接受TCP/IP连接)"))
        return Answer::Refused;
    // Name resolution, routing and timeout failures all count as Unreachable; a text that matches
    // nothing is Other.
    if (matches(t,
            R"(could not translate host name|Name or service not known|Temporary failure in name resolution|)"
            R"(No route to host|Network is unreachable|timeout expired|Connection timed out|)"
            R"(无法解释主机名|未知的名称或服务|域名解析暂时失败|没有到主机的路由|网络不可达|超时满|连接超时)"))
        return Answer::Unreachable;
    return Answer::Other;
}

QString describe(Answer answer, const QString &database, const QString &detail)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("连接成功，服务器上的数据库“%1”可以使用。").arg(database);
    case Answer::Refused:
        return QStringLiteral(
            "连接失败：服务器拒绝连接。请检查服务器名或IP、端口号是否正确，服务器上的数据库服务是否已经启动。");
    case Answer::Unreachable:
        return QStringLiteral("连接失败：找不到服务器或服务器没有响应。请检查服务器名或IP是否正确，网络是否畅通。");
    case Answer::BadLogin:
        return QStringLiteral("连接失败：数据库用户名或密码错误。");
    case Answer::NotAllowed:
        return QStringLiteral("连接失败：服务器不允许本机或该用户登录，请在服务器的 pg_hba.conf 中允许本机连接。");
    case Answer::NoDatabase:
        return QStringLiteral(
            "已连接到服务器，用户名和密码正确，但服务器上没有数据库“%1”，请先在服务器上建立账套目录。")
            .arg(database);
    case Answer::Other:
        break;
    }
    // Other ends here, with the raw error text appended.
    return QStringLiteral("连接失败，错误信息：") + detail.trimmed();
}

TestResult testConnection(const Server &server, const QString &database, int timeoutSeconds)
{
    // A unique connection name keeps the trial from replacing the program's own connection or
    // another trial's.
    const QString name = QStringLiteral("netconfig-test-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    bool opened = false;
    bool driverMissing = false;
    {
        // The handle lives only in this block, because removeDatabase should run only after every
        // QSqlDatabase copy of the connection is gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            driverMissing = true;
        } else {
            db.setHostName(server.ip.trimmed());
            // An unparseable port becomes 0 here.
            db.setPort(server.port.trimmed().toInt());
            db.setUserName(server.user.trimmed());
            // An empty password lets libpq look in ~/.pgpass, as the program does.
            if (!server.password.trimmed().isEmpty())
                db.setPassword(server.password.trimmed());
            db.setDatabaseName(database);
            // qMax keeps the timeout at 1 second or more; 0 would make libpq wait without limit.
            db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, timeoutSeconds)));
            opened = db.open();
            // The server's and the driver's texts are joined so classify can match either wording.
            if (!opened)
                error = db.lastError().databaseText().trimmed() + QLatin1Char(' ')
                    + db.lastError().driverText().trimmed();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (driverMissing)
        return { Answer::Other, QStringLiteral("连接失败：没有安装 PostgreSQL 数据库驱动（QPSQL）。") };
    if (opened)
        return { Answer::Ok, describe(Answer::Ok, database) };
    const Answer answer = classify(error);
    return { answer, describe(answer, database, error) };
}

} // namespace NetConfig
