/*
 * Holds the operator-management rules: who may add, edit or delete operators or change rights, the
 * field checks before saving, and the writes to ZlUserInfo and ZlUserModule. The refusal functions
 * compare the logged-in code as given with the selected code trimmed, and return empty text to
 * allow. validate and the refusals only read; the write functions repeat none of their checks.
 * Passwords and answers are stored only as hashes, so update leaves them unchanged when their
 * boxes are empty. add, remove and saveRights each run their statements in one Transaction
 * committed at the end.
 */
#include "operators.h"

#include "passwordhash.h"
#include "tdm.h"

namespace Operators {

namespace {

const QString StateInUse = QStringLiteral("使用");
const QString StateOff = QStringLiteral("停用");

// The dialog refuses other keys as they are typed; pasted text is checked here.
bool onlyChars(const QString &text, const QString &extra)
{
    // The < 128 test limits letters and digits to ASCII, since isLetterOrNumber also accepts
    // Chinese; "张" fails, "a1" passes, "a.b" passes only if extra holds '.'. Empty text passes.
    for (QChar c : text)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()) && !extra.contains(c))
            return false;
    return true;
}

} // namespace

bool isAdministrator(const QString &loggedCode)
{
    // Exact comparison with no trimming or case folding: someone logged in as "Admin" is not the
    // administrator, though isBuiltIn treats that code as the built-in account.
    return loggedCode == AdminCode;
}

bool isBuiltIn(const QString &code)
{
    return code.trimmed().compare(AdminCode, Qt::CaseInsensitive) == 0;
}

QList<Right> rightsOf(const Tdm &dm, const QString &code)
{
    QList<Right> rights;
    // A blank code returns an empty list without querying.
    if (code.trimmed().isEmpty())
        return rights;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT MainKey, UpKey, ModuleChName, IfForm, CanPop FROM ZlUserModule "
                                         "WHERE UserCode = ? ORDER BY UpKey, MainKey"),
        { code.trimmed() });
    // CanPop counts as granted only when it is 1; any other value is denied.
    while (q.next())
        rights << Right { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toInt(),
            q.value(4).toInt() == 1 };
    return rights;
}

QString addRefusal(const QString &loggedCode)
{
    if (!isAdministrator(loggedCode))
        return QStringLiteral("不是系统管理员，不能添加操作员，请用系统管理员登陆再操作。");
    return {};
}

QString modifyRefusal(const QString &loggedCode, const QString &selectedCode)
{
    if (selectedCode.trimmed().isEmpty())
        return QStringLiteral("请选中列表中的用户。");
    // An operator may still edit his own record: selected "  li " trimmed equals logged "li".
    if (!isAdministrator(loggedCode) && selectedCode.trimmed() != loggedCode)
        return QStringLiteral("您不是系统管理员，不能修改其它操作员信息。");
    return {};
}

QString deleteRefusal(const QString &loggedCode, const QString &selectedCode)
{
    if (selectedCode.trimmed().isEmpty())
        return QStringLiteral("请选择一个操作员。");
    if (!isAdministrator(loggedCode))
        return QStringLiteral("不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。");
    // The built-in test comes before the self test, so the administrator selecting himself gets
    // the built-in refusal.
    if (isBuiltIn(selectedCode))
        return QStringLiteral("系统内置的管理员帐号不能删除。");
    if (selectedCode.trimmed() == loggedCode)
        return QStringLiteral("该操作员目前正在使用中。不能删除。");
    return {};
}

QString checkAllRefusal(const QString &loggedCode, const QString &selectedCode, bool all)
{
    // Non-administrators are refused first, with a text chosen by whether the target is
    // themselves.
    if (!isAdministrator(loggedCode))
        return selectedCode.trimmed() == loggedCode
            ? QStringLiteral("您不是系统管理员，不能更改自己的权限，请联系管理员来操作。")
            : QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。");
    // For the built-in account the text depends on all: select-all says it already has every
    // right, clear-all says its rights cannot change.
    if (isBuiltIn(selectedCode))
        return all ? QStringLiteral("当前选中的为系统操作员，已捅有全权，不需再执行此操作。")
                   : QStringLiteral("系经内置的管理员帐号，不能修改权限。");
    return {};
}

QString saveRightsRefusal(const QString &loggedCode, const QString &selectedCode)
{
    // Unlike checkAllRefusal, the built-in account is refused before the administrator test, so a
    // non-administrator selecting "admin" gets this text.
    if (isBuiltIn(selectedCode))
        return QStringLiteral("当前选中的为系统管理员，不能更改权限。");
    if (!isAdministrator(loggedCode))
        return selectedCode.trimmed() == loggedCode
            ? QStringLiteral("您不是系统管理员，不能保存自己的权限，请联系管理员来操作。")
            : QStringLiteral("您不是系统管理员，不能保存其它操作员信息，请联系管理员来操作。");
    return {};
}

Login::Outcome validate(const Tdm &dm, const Input &in, bool addMode)
{
    using Login::Field;
    using Login::Outcome;
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Outcome::refuse(QStringLiteral("用户编码不能为空。"), Field::Code);
    // The code allows ASCII letters and digits only; passwords below also allow "!._~".
    if (!onlyChars(code, {}))
        return Outcome::refuse(QStringLiteral("非法的用户编号。"), Field::Code);
    if (in.name.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("用户名称不能为空。"), Field::Name);
    // Question and answer are required only when adding; in edit mode empty boxes keep the stored
    // values.
    if (addMode && in.question.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请输入密码提示问题，用于找回密码。"), Field::Question);
    if (addMode && in.answer.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请输入密码提示问题的回答，用于找回客码。"), Field::Answer);
    // Both boxes are checked for characters before being compared, so an illegal character reports
    // the character error even when they differ.
    if (!onlyChars(in.password.trimmed(), QStringLiteral("!._~"))
        || !onlyChars(in.password2.trimmed(), QStringLiteral("!._~")))
        return Outcome::refuse(QStringLiteral("非法的密码字符。"), Field::Password);
    // Compared after trimming, so spaces at either end of one box don't cause a mismatch.
    if (in.password.trimmed() != in.password2.trimmed())
        return Outcome::refuse(QStringLiteral("两次输入的用户密码不一致，请重新输入。"), Field::Password);
    // The state must be exactly one of the two texts; any other value refuses without a field to
    // focus.
    if (in.state != StateInUse && in.state != StateOff)
        return Outcome::refuse(QStringLiteral("请选择该用户的状态。"));
    // Holds in add and edit mode, and for any letter case: "ADMIN" cannot be stopped either.
    if (in.state == StateOff && isBuiltIn(code))
        return Outcome::refuse(QStringLiteral("系统内置帐号，不能停用。"));
    // A duplicate code is looked up only when adding; in edit mode the code names the row being
    // updated.
    if (addMode && dm.exec(QStringLiteral("SELECT 1 FROM ZlUserInfo WHERE UserCode = ?"), { code }).next())
        return Outcome::refuse(QStringLiteral("系统已存在相同的用户编码，请重新输入。"), Field::Code);
    // Renaming someone else to the built-in name would make a second administrator in the list.
    if ((addMode && isBuiltIn(code)) || (!isBuiltIn(code) && in.name.trimmed() == AdminName))
        return Outcome::refuse(QStringLiteral("该用户为系统内置帐户，不能添加，请重新输入。"), Field::Name);
    // The login picks an operator by name: of two with the same name the second could never log in.
    if (dm.exec(QStringLiteral("SELECT 1 FROM ZlUserInfo WHERE UserName = ? AND UserCode <> ?"),
              { in.name.trimmed(), code })
            .next())
        return Outcome::refuse(QStringLiteral("系统已存在相同的用户名称“%1”，请重新输入。").arg(in.name.trimmed()),
            Field::Name);
    // Reached only when the code is new (when adding), the name is not the built-in one for
    // another operator, and no other code has this name.
    return Outcome::success();
}

void add(Tdm &dm, const Input &in)
{
    const QString code = in.code.trimmed();
    // Both inserts run in one transaction that is committed only at t.commit(), so a throw in
    // either skips the commit.
    Transaction t(dm.db(), dm.dialect());
    // The state maps to 1 for "使用" and 0 otherwise; the answer is hashed like the password, while
    // the question stays plain text.
    dm.exec(QStringLiteral(
                "INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan, UserNote) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { code, in.name.trimmed(), PasswordHash::hash(in.password.trimmed()), in.state == StateInUse ? 1 : 0,
            in.question.trimmed(), PasswordHash::hash(in.answer.trimmed()), in.note.trimmed() });
    // A new operator sees nothing until the administrator grants his rights.
    dm.exec(
        QStringLiteral(
            "INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "SELECT CAST(? AS VARCHAR(10)), MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, 0 FROM ZlFunModule"),
        { code });
    t.commit();
}

void update(Tdm &dm, const Input &in)
{
    const QString code = in.code.trimmed();
    // Placeholders and values are appended in the same order, with the code last for WHERE, so
    // each optional column keeps its bind position.
    QString sql = QStringLiteral("UPDATE ZlUserInfo SET UserName = ?, UseState = ?, UserNote = ?");
    QVariantList values { in.name.trimmed(), in.state == StateInUse ? 1 : 0, in.note.trimmed() };
    // Empty boxes keep what is stored: the stored password is a hash and cannot be shown.
    if (!in.password.trimmed().isEmpty()) {
        sql += QStringLiteral(", UserPassWord = ?");
        values << PasswordHash::hash(in.password.trimmed());
    }
    // The question is stored as text and the answer hashed, as in add.
    if (!in.question.trimmed().isEmpty()) {
        sql += QStringLiteral(", UserWenTi = ?");
        values << in.question.trimmed();
    }
    if (!in.answer.trimmed().isEmpty()) {
        sql += QStringLiteral(", UserDaan = ?");
        values << PasswordHash::hash(in.answer.trimmed());
    }
    sql += QStringLiteral(" WHERE UserCode = ?");
    values << code;
    // A single statement, so all changed columns are written together without a Transaction.
    dm.exec(sql, values);
}

void remove(Tdm &dm, const QString &code)
{
    Transaction t(dm.db(), dm.dialect());
    // The user row and the rights rows go in the same transaction; a throw in either skips the
    // commit.
    dm.exec(QStringLiteral("DELETE FROM ZlUserInfo WHERE UserCode = ?"), { code.trimmed() });
    dm.exec(QStringLiteral("DELETE FROM ZlUserModule WHERE UserCode = ?"), { code.trimmed() });
    t.commit();
}

void saveRights(Tdm &dm, const QString &code, const QList<std::pair<int, bool>> &granted)
{
    Transaction t(dm.db(), dm.dialect());
    // One UPDATE per pair, matched by MainKey and code; a key without a row changes nothing, and
    // an empty list commits without any update.
    for (const auto &[mainKey, on] : granted)
        dm.exec(QStringLiteral("UPDATE ZlUserModule SET CanPop = ? WHERE MainKey = ? AND UserCode = ?"),
            { on ? 1 : 0, mainKey, code.trimmed() });
    t.commit();
}

} // namespace Operators
