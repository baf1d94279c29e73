/*
 * Rights are looked up by trimmed user code and lower-cased menu name; an absent key allows, a
 * thrown LtError refuses with its message.
 */
#include "menuright.h"

#include "lterror.h"
#include "tdm.h"

QString menuRefusal(const Tdm &dm, const QString &userCode, const QString &menuName, const QString &caption)
{
    try {
        if (dm.menuRights(userCode.trimmed()).value(menuName.trimmed().toLower(), true))
            return {};
    } catch (const LtError &e) {
        return QStringLiteral("读取操作员权限失败，受权限控制的功能暂不能使用。错误信息：") + e.message();
    }
    return QStringLiteral("您没有使用“%1”的权限。").arg(caption);
}
