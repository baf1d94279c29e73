#pragma once

#include "login.h"

#include <QList>
#include <QString>

class Tdm;

// The operator records and their rights, with the rules that keep rights the
// administrator's business: only he adds or deletes operators and changes
// anyone's rights; an operator may still change his own name and password.
namespace Operators {

inline const QString AdminCode = QStringLiteral("admin");
inline const QString AdminName = QStringLiteral("超级管理员");

// The logged-in operator is the administrator only with the code exactly "admin".
bool isAdministrator(const QString &loggedCode);
// A listed operator is the built-in one with "admin" in any letter case.
bool isBuiltIn(const QString &code);

// One node of the rights tree.
struct Right
{
    int mainKey = 0;
    int upKey = 0;
    QString chName;
    int ifForm = 0;
    bool granted = false;
};
// The operator's rights rows, parents before their children.
QList<Right> rightsOf(const Tdm &dm, const QString &code);

// What the operator dialog saves. An empty password, question or answer in
// edit mode keeps the stored one.
struct Input
{
    QString code;
    QString name;
    QString password;
    QString password2;
    QString state; // "使用" or "停用"
    QString note;
    QString question;
    QString answer;
};

// The refusals in their order; an empty text lets the action go on.
QString addRefusal(const QString &loggedCode);
QString modifyRefusal(const QString &loggedCode, const QString &selectedCode);
QString deleteRefusal(const QString &loggedCode, const QString &selectedCode);
// "全选" (all = true) and "全清".
QString checkAllRefusal(const QString &loggedCode, const QString &selectedCode, bool all);
QString saveRightsRefusal(const QString &loggedCode, const QString &selectedCode);

// The checks of "保存(&S)" before anything is written.
Login::Outcome validate(const Tdm &dm, const Input &in, bool addMode);

// Adds the operator with a copy of the catalogue, every right denied, in one
// transaction; throws DbError.
void add(Tdm &dm, const Input &in);
// Updates name, password, state, note, question and answer; throws DbError.
void update(Tdm &dm, const Input &in);
// The operator and his rights rows, in one transaction; throws DbError.
void remove(Tdm &dm, const QString &code);
// The granted flag of each listed right, in one transaction; throws DbError.
void saveRights(Tdm &dm, const QString &code, const QList<std::pair<int, bool>> &granted);

} // namespace Operators
