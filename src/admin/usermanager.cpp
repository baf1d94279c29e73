/*
 * Supplies the operator list query and reads a single operator from ZlUserInfo, trimming every
 * text field and treating only UseState 1 as in use.
 */
#include "usermanager.h"

#include "tdm.h"

namespace UserManager {

QString listSql()
{
    return QStringLiteral(
        "SELECT UserCode, UserName, CASE WHEN UseState = 1 THEN '使用' ELSE '停用' END AS UseStateText, "
        "UserNote FROM ZlUserInfo");
}

std::optional<StoredOperator> load(const Tdm &dm, const QString &code)
{
    QSqlQuery q = dm.exec(
        QStringLiteral("SELECT UserCode, UserName, UseState, UserNote FROM ZlUserInfo WHERE UserCode = ?"),
        { code.trimmed() });
    // No row for the trimmed code gives an empty optional.
    if (!q.next())
        return std::nullopt;
    return StoredOperator { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toInt() == 1,
        q.value(3).toString().trimmed() };
}

} // namespace UserManager
