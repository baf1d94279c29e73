#include "pageregistry.h"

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
    return it == factories().constEnd() ? nullptr : (*it)(parent);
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
