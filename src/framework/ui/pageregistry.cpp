/*
 * Keeps a map from menu name to page factory for the whole program. The map is a function-local
 * static, made on first use, so add also works when called during other files' static
 * initialization. add replaces any earlier factory under the same name. create returns null for
 * unknown names and gives the menu name as rights key to list pages that have none.
 */
#include "pageregistry.h"

#include "tfrmbasemanager.h"

#include <QMap>

namespace {
QMap<QString, PageRegistry::Factory> &factories()
{
    static QMap<QString, PageRegistry::Factory> map;
    return map;
}
} // namespace

namespace PageRegistry {

void add(const QString &menuName, Factory factory)
{
    factories().insert(menuName, std::move(factory));
}

bool has(const QString &menuName)
{
    return factories().contains(menuName);
}

QWidget *create(const QString &menuName, QWidget *parent)
{
    const auto it = factories().constFind(menuName);
    if (it == factories().constEnd())
        return nullptr;
    QWidget *page = (*it)(parent);
    // A list page's control rights are those under the menu item that opened it.
    if (auto *list = qobject_cast<TfrmBaseManager *>(page); list && list->rightsKey().isEmpty())
        list->setRightsKey(menuName);
    return page;
}

QStringList names()
{
    return factories().keys();
}

void remove(const QString &menuName)
{
    factories().remove(menuName);
}

} // namespace PageRegistry
