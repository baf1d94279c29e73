#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Tdm;

// One of the five plain name lists (brands, 规格, in/out types,
// seasons, units): a table with one text column kept unique.
struct SingleList
{
    int type;
    QString menuName;
    QString table;
    QString column;
    QString caption;
    QString addPrompt;
    QString editPrompt;

    // nullptr for anything that is not one of the five.
    static const SingleList *byType(int type);
    static const SingleList *byMenu(const QString &menuName);

    // The names in entry order.
    QStringList names(Tdm &dm) const;
    // Each asks what it needs, reports refusals and errors, and returns whether
    // the table changed. A name already in the list is refused.
    bool add(Tdm &dm) const;
    bool rename(Tdm &dm, const QString &current) const;
    bool remove(Tdm &dm, const QString &current) const;

private:
    bool storeName(Tdm &dm, const QString &name, const QString &sql, const QVariantList &values) const;
};
