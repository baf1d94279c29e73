/*
 * Maps a page's menu key to the menu-item name the catalogue stores, then reads from ZlUserModule
 * which controls under that item the operator may not use. may() builds on deniedControls and
 * checks one control name against that list.
 */
#include "rights.h"

#include "tdm.h"

namespace Rights {

QString menuName(const QString &key)
{
    static const std::pair<const char *, const char *> aliases[] = {
        { "mmYsInit", "mmYsMoney" },
        { "mmYfInit", "mmYfMoney" },
        { "mmPOSSX", "mmPosBill" },
    };
    const QString k = key.trimmed();
    // Keys are compared without regard to case, so " mmysinit " gives mmYsMoney; a key not in the
    // table comes back trimmed but otherwise unchanged.
    for (const auto &[alias, name] : aliases)
        if (k.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    return k;
}

QStringList deniedControls(const Tdm &dm, const QString &userCode, const QString &menuKey)
{
    const QString code = userCode.trimmed();
    // The inner select finds the operator's own row for the menu item, matched in lower case; the
    // outer one takes that row's children with CanPop 0. The user code is bound twice, once for
    // each level.
    QSqlQuery q
        = dm.exec(QStringLiteral("SELECT ModuleEnName FROM ZlUserModule WHERE UserCode = ? AND CanPop = 0 AND UpKey IN "
                                 "(SELECT MainKey FROM ZlUserModule WHERE UserCode = ? AND LOWER(ModuleEnName) = ?) "
                                 "ORDER BY MainKey"),
            { code, code, menuName(menuKey).toLower() });
    QStringList names;
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

bool may(const Tdm &dm, const QString &userCode, const QString &menuKey, const QString &controlName)
{
    return !deniedControls(dm, userCode, menuKey).contains(controlName.trimmed(), Qt::CaseInsensitive);
}

} // namespace Rights
