/*
 * Reads the current operator's page right and control rights for a menu item, and turns a refusal
 * into a warning. Page rights come from dm.menuRights, keyed by lower-case menu name, and a name
 * not in that map is allowed. Control rights come from the installed control source. When reading
 * throws LtError, the function catalogue decides instead: its pages are refused and every control
 * under them is denied. Names are compared without regard to case throughout.
 */
#include "accessrights.h"

#include "appsettings.h"
#include "funmodulecatalog.h"
#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"

namespace AccessRights {

namespace {

DeniedControls &controlSource()
{
    // An empty std::function until setControlSource installs one; until then read collects no
    // denied controls.
    static DeniedControls source;
    return source;
}

bool sameName(const char *stored, const QString &name)
{
    return name.compare(QLatin1String(stored), Qt::CaseInsensitive) == 0;
}

// The catalogue's row of a page, or nullptr when rights do not cover the page.
const FunModuleRow *pageRow(const QString &menuName)
{
    for (const FunModuleRow &r : funModuleCatalog())
        if (r.ifForm == 1 && sameName(r.enName, menuName))
            return &r;
    return nullptr;
}

// Every control the catalogue puts under the page: what unreadable rights deny.
QStringList controlsUnder(const QString &menuName)
{
    QStringList names;
    if (const FunModuleRow *page = pageRow(menuName))
        for (const FunModuleRow &r : funModuleCatalog())
            if (r.upKey == page->mainKey && r.ifForm == 0)
                names << QString::fromLatin1(r.enName).toLower();
    return names;
}

} // namespace

void setControlSource(DeniedControls source)
{
    controlSource() = std::move(source);
}

PageRights read(Tdm &dm, const QString &menuKey)
{
    PageRights rights;
    const QString name = menuKey.trimmed();
    try {
        // A menu name missing from the map counts as allowed.
        rights.pageAllowed = dm.menuRights(CurrentUser().code).value(name.toLower(), true);
        if (controlSource())
            for (const QString &c : controlSource()(dm, name))
                rights.deniedControls << c.trimmed().toLower();
    } catch (const LtError &e) {
        rights.error = e.message();
        // After a failed read, a page is allowed only when the catalogue lists no page by that
        // name.
        rights.pageAllowed = !pageRow(name);
        rights.deniedControls = controlsUnder(name);
    }
    return rights;
}

QStringList deniedPages(Tdm &dm, QString *error)
{
    QStringList names;
    try {
        const QHash<QString, bool> rights = dm.menuRights(CurrentUser().code);
        for (auto it = rights.cbegin(); it != rights.cend(); ++it)
            if (!it.value())
                names << it.key();
    } catch (const LtError &e) {
        *error = e.message();
        // Drops any names collected before the failure and refuses every catalogue page instead.
        // `error` must not be null, since a failure writes through it.
        names.clear();
        for (const FunModuleRow &r : funModuleCatalog())
            if (r.ifForm == 1)
                names << QString::fromLatin1(r.enName).toLower();
    }
    return names;
}

QString pageRefusal(const QString &caption)
{
    return QStringLiteral("您没有使用“%1”的权限。").arg(caption);
}

QString controlRefusal()
{
    return QStringLiteral("对不起，您没有使用该功能的权限，请与管理员联系。");
}

QString unreadable(const QString &error)
{
    return QStringLiteral("读取操作员权限失败，受权限控制的功能暂不能使用。错误信息：") + error;
}

bool mayOpen(Tdm &dm, const QString &menuName, const QString &caption)
{
    const PageRights rights = read(dm, menuName);
    if (rights.pageAllowed)
        return true;
    // An unreadable-rights failure shows its own cause instead of the plain refusal.
    ShowWarning(rights.error.isEmpty() ? pageRefusal(caption) : unreadable(rights.error));
    return false;
}

bool mayUse(Tdm &dm, const QString &menuKey, const QString &controlName)
{
    const PageRights rights = read(dm, menuKey);
    // Both rights must hold. The control name is trimmed and lower-cased, as the denied list is.
    if (rights.pageAllowed && !rights.deniedControls.contains(controlName.trimmed().toLower()))
        return true;
    ShowWarning(rights.error.isEmpty() ? controlRefusal() : unreadable(rights.error));
    return false;
}

} // namespace AccessRights
