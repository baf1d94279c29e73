#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Tdm;

// Login, password recovery, hint question and own password: the checks and
// their messages, without windows. Passwords and hint answers are compared
// with their stored hashes, exactly (case and inner blanks count; leading and
// trailing blanks are trimmed as the operators have always typed them).
namespace Login {

struct Operator {
    QString code;
    QString name;
};

// Where a window puts the focus after a refused action.
enum class Field { None, Code, Name, Password, Question, Answer, NewPassword, NewPassword2 };

struct Outcome {
    bool ok = false;
    QString message;   // shown as a warning when !ok (caption "提示" for the login)
    Field focus = Field::None;
    static Outcome success(const QString &message = {}) { return {true, message, Field::None}; }
    static Outcome refuse(const QString &message, Field focus = Field::None) { return {false, message, focus}; }
};

inline const QString FailureCaption = QStringLiteral("提示");

// Names of all operators in database order, disabled ones included.
QStringList operatorNames(const Tdm &dm);
// Codes of all operators in code order, disabled ones included.
QStringList operatorCodes(const Tdm &dm);
std::optional<Operator> byCode(const Tdm &dm, const QString &code);
// The first operator with that name.
std::optional<Operator> byName(const Tdm &dm, const QString &name);

// The login checks in their order; on success CurrentUser is set and
// LastLoginUser is written to SysSet.ini.
Outcome login(Tdm &dm, const QString &code, const QString &name, const QString &password);

// Forgotten password: with the right code, question and answer the operator
// sets a new password, typed twice.
Outcome recoverPassword(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                        const QString &newPassword, const QString &newPassword2);
QString storedQuestion(const Tdm &dm, const QString &code);

// Hint question of the current operator.
Outcome changeHint(Tdm &dm, const QString &code, const QString &password, const QString &oldQuestion,
                   const QString &oldAnswer, const QString &newQuestion, const QString &newAnswer);

// Own password of the current operator.
Outcome changeOwnPassword(Tdm &dm, const QString &code, const QString &oldPassword, const QString &newPassword,
                          const QString &newPassword2);

// The ten hint questions offered.
QStringList hintQuestions();

// Password check of the lock box and other confirmations.
bool passwordMatches(const Tdm &dm, const QString &code, const QString &password);

} // namespace Login
