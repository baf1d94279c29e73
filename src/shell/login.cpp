/*
 * Checks operators against the ZlUserInfo table for login, password recovery, hint changes and
 * own-password changes, and returns each result as an Outcome holding a message and the field to
 * focus. The private row() reads the whole record once by trimmed code, and the checks compare the
 * trimmed typed text with the stored hashes through PasswordHash. storePassword is the only place
 * a password is written. Only login() touches state outside the database: it sets CurrentUser, the
 * settings' lastLoginUser and the LastLoginUser key in the SysSet ini.
 */
#include "login.h"

#include "appsettings.h"
#include "inifile.h"
#include "passwordhash.h"
#include "tdm.h"

namespace Login {

namespace {

// The record fields the checks need: text fields are trimmed on read, while both hashes are kept
// exactly as stored so verification sees them unchanged.
struct Row {
    QString code, name, passwordHash, question, answerHash;
    int useState = 0;
};

// Looks a user up by trimmed code and gives nullopt when no row matches; if several rows share the
// code, the first one returned is used.
std::optional<Row> row(const Tdm &dm, const QString &code)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan "
                                         "FROM ZlUserInfo WHERE UserCode = ?"),
                          {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    // Column order differs from field order: UseState is column 3 but the last field, and the
    // question and answer hash come from columns 4 and 5.
    return Row{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString(),
               q.value(4).toString().trimmed(), q.value(5).toString(), q.value(3).toInt()};
}

// Hashes the trimmed password, so " abc " and "abc" both store the hash of "abc", matching the
// trimming done at verification.
void storePassword(Tdm &dm, const QString &code, const QString &password)
{
    dm.exec(QStringLiteral("UPDATE ZlUserInfo SET UserPassWord = ? WHERE UserCode = ?"),
            {PasswordHash::hash(password.trimmed()), code.trimmed()});
}

// A missing stored answer matches only a blank answer, for example stored "" with typed "  " gives
// true.
bool answerMatches(const QString &storedHash, const QString &answer)
{
    // An operator who never set an answer has none to give.
    if (storedHash.isEmpty())
        return answer.trimmed().isEmpty();
    return PasswordHash::verify(storedHash, answer.trimmed());
}

} // namespace

// Ordered by UserCode like operatorCodes, so both lists line up index by index; names are returned
// untrimmed, codes trimmed.
QStringList operatorNames(const Tdm &dm)
{
    QStringList names;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT UserName FROM ZlUserInfo ORDER BY UserCode"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList operatorCodes(const Tdm &dm)
{
    QStringList codes;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT UserCode FROM ZlUserInfo ORDER BY UserCode"));
    while (q.next())
        codes << q.value(0).toString().trimmed();
    return codes;
}

std::optional<Operator> byCode(const Tdm &dm, const QString &code)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT UserCode, UserName FROM ZlUserInfo WHERE UserCode = ?"), {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return Operator{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// When several operators share a name, the one with the lowest code is returned.
std::optional<Operator> byName(const Tdm &dm, const QString &name)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT UserCode, UserName FROM ZlUserInfo WHERE UserName = ? ORDER BY UserCode"),
                          {name.trimmed()});
    if (!q.next())
        return std::nullopt;
    return Operator{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// Checks run in this order: code, name, existence, disabled (UseState 0), then any other state
// than 1 or a wrong password. For example, UseState 2 is refused with the password message. The
// typed name is only checked for being non-empty and is not compared with the stored name.
Outcome login(Tdm &dm, const QString &code, const QString &name, const QString &password)
{
    if (code.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请键入用户编码。"), Field::Code);
    if (name.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("用户名称不能为空。"), Field::Name);
    const std::optional<Row> r = row(dm, code);
    if (!r)
        return Outcome::refuse(QStringLiteral("此用户编码不存在。"), Field::Code);
    if (r->useState == 0)
        return Outcome::refuse(QStringLiteral("该用户已经被停用，请您联系管理员开通用户。"));
    if (r->useState != 1 || !PasswordHash::verify(r->passwordHash, password.trimmed()))
        return Outcome::refuse(QStringLiteral("登陆失败，验证用户和密码错误，请重新输入您的密码。"), Field::Password);

    // The session takes the typed name, not the stored one.
    CurrentUser() = {code.trimmed(), name.trimmed()};
    AppSettings &s = dm.settings();
    s.lastLoginUser = code.trimmed();
    // Only the LastLoginUser key of the SysSet section is written, and it is saved at once.
    IniFile ini(s.sysSetPath());
    ini.writeString(QStringLiteral("SysSet"), QStringLiteral("LastLoginUser"), code.trimmed());
    ini.save();
    return Outcome::success();
}

// Gives an empty string for an unknown code, the same as for an operator without a question.
QString storedQuestion(const Tdm &dm, const QString &code)
{
    const std::optional<Row> r = row(dm, code);
    return r ? r->question : QString();
}

// One message covers an unknown code, a wrong question, a missing stored answer and a wrong
// answer, so none of them is told apart. Because an empty stored hash is refused here, an operator
// with no answer cannot recover a password.
Outcome recoverPassword(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                        const QString &newPassword, const QString &newPassword2)
{
    if (code.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请输入用户编码。"), Field::Code);
    if (question.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请输入密码提示问题。"), Field::Question);
    if (answer.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请输入密码提示答案。"), Field::Answer);
    const std::optional<Row> r = row(dm, code);
    if (!r || r->question != question.trimmed() || r->answerHash.isEmpty() || !answerMatches(r->answerHash, answer))
        return Outcome::refuse(QStringLiteral("密码找回失败，请正确填入您的信息。"));
    if (newPassword.trimmed() != newPassword2.trimmed())
        return Outcome::refuse(QStringLiteral("两次输入的新密码不一致，请重新输入。"), Field::NewPassword2);
    storePassword(dm, code, newPassword);
    return Outcome::success(QStringLiteral("恭喜您！密码已重新设置成功，请记住新密码。"));
}

// Needs the current password, the old question and the old answer together. A blank new answer
// stores an empty hash, after which only a blank answer matches.
Outcome changeHint(Tdm &dm, const QString &code, const QString &password, const QString &oldQuestion,
                   const QString &oldAnswer, const QString &newQuestion, const QString &newAnswer)
{
    if (code.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
    const std::optional<Row> r = row(dm, code);
    if (!r || !PasswordHash::verify(r->passwordHash, password.trimmed()) || r->question != oldQuestion.trimmed()
        || !answerMatches(r->answerHash, oldAnswer))
        return Outcome::refuse(QStringLiteral("密码或密码提示问题错误，请重新输入。"));
    const QString answer = newAnswer.trimmed();
    dm.exec(QStringLiteral("UPDATE ZlUserInfo SET UserWenTi = ?, UserDaan = ? WHERE UserCode = ?"),
            {newQuestion.trimmed(), answer.isEmpty() ? QString() : PasswordHash::hash(answer), code.trimmed()});
    return Outcome::success(QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
}

// An unknown code fails passwordMatches too, so it is reported as a wrong old password.
Outcome changeOwnPassword(Tdm &dm, const QString &code, const QString &oldPassword, const QString &newPassword,
                          const QString &newPassword2)
{
    if (code.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("当前用户不能为空。"));
    if (!passwordMatches(dm, code, oldPassword))
        return Outcome::refuse(QStringLiteral("旧密码不正确。"), Field::Password);
    if (newPassword.trimmed() != newPassword2.trimmed())
        return Outcome::refuse(QStringLiteral("两次输入的新密码不一致，请重新输入。"), Field::NewPassword2);
    storePassword(dm, code, newPassword);
    return Outcome::success(QStringLiteral("已成功修改当前用户密码，请您记住新密码。"));
}

// A fixed list of ten questions, in the order they are offered.
QStringList hintQuestions()
{
    return {QStringLiteral("我最爱的人是谁"), QStringLiteral("我爸爸的名字是什么"), QStringLiteral("我妈妈的名字是什么"),
            QStringLiteral("我的家乡在那里"), QStringLiteral("我的生日是多少"), QStringLiteral("我小学的名字是什么"),
            QStringLiteral("我大学的名字是什么"), QStringLiteral("我配偶的名字是什么"), QStringLiteral("我的小学老师是谁"),
            QStringLiteral("我的中学老师是谁")};
}

// False both for an unknown code and for a wrong password.
bool passwordMatches(const Tdm &dm, const QString &code, const QString &password)
{
    const std::optional<Row> r = row(dm, code);
    return r && PasswordHash::verify(r->passwordHash, password.trimmed());
}

} // namespace Login
