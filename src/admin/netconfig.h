#pragma once

#include <QString>

class Tdm;

// The network edition's server, section [Servercfg] of SysSet.ini, and a trial
// connection with the values of the server dialog.
namespace NetConfig {

inline const QString LocalServer = QStringLiteral("127.0.0.1");
inline const QString MenuName = QStringLiteral("mmNetConn");

struct Server
{
    bool local = true; // LinkFlag 1: the server runs on this computer
    QString ip = LocalServer;
    QString port = QStringLiteral("5432");
    QString user = QStringLiteral("sa");
    QString password;
};

// A missing file or section gives the defaults.
Server read(const QString &sysSetPath);

enum class Field { None, Server, Port, User };
struct Problem
{
    QString message; // empty: the values may be saved or tried
    Field field = Field::None;
};
// The checks of "保存(&Y)", in order, on the trimmed values.
Problem check(const Server &server);

// Writes LinkFlag, ServerIP, ServerPort, LoginNetName and PWD, trimmed, keeping
// the rest of the file; a file holding a password is readable by its owner only.
// Throws LtError with the file's error.
void save(const QString &sysSetPath, const Server &server);

// Opened from the menu, the dialog writes only for an operator who may use the
// menu item; empty when he may. (Before login, after a failed connection at
// start, nobody is logged in yet and the file's owner decides.)
QString refusal(const Tdm &dm, const QString &userCode);

// What the server answered to a trial connection.
enum class Answer {
    Ok,
    Refused, // nothing listens on that port, or the service is stopped
    Unreachable, // unknown name, no route, no answer in time
    BadLogin, // wrong user name or password
    NotAllowed, // the server's pg_hba.conf has no entry for this computer or user
    NoDatabase, // logged in, but the database is missing
    Other,
};

// Reads a libpq / QPSQL error text, in English or in the Chinese of the
// server's and the client's translations.
Answer classify(const QString &errorText);

// The answer in words for the operator; `detail` (the error text) is added to
// answers that need it to be understood.
QString describe(Answer answer, const QString &database, const QString &detail = {});

struct TestResult
{
    Answer answer = Answer::Other;
    QString message;
};
// Opens and closes a PostgreSQL connection to `database` with the given values,
// waiting at most `timeoutSeconds` for the server.
TestResult testConnection(const Server &server, const QString &database, int timeoutSeconds = 5);

} // namespace NetConfig
