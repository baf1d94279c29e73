#pragma once

#include <QString>
#include <QStringList>
#include <QStringList>
#include <QVariant>

class Tdm;

// Colours and sizes are listed in the order the shop gives them, not in the order
// they were entered: each entry has a stored place (SortNo) that the catalogue pages
// move up and down. Entries never moved keep their entry order after the placed ones,
// so a new entry always goes to the end.
namespace CatalogueOrder {

struct List
{
    QString table;
    QString key;  // the AutoNumber column
    QString name; // the name variants and stock rows hold
    QString code; // the barcode part
};

const List &colors(); // ZlSpColor by SpColor
const List &sizes();  // ZlSize by SizeName
// The ordered list kept in `table`, nullptr when the table has no order.
const List *of(const QString &table);

// ORDER BY expression of the list's own rows; `alias` qualifies the columns.
QString orderBy(const List &list, const QString &alias = {});
// A number to order other rows by a name column (`nameExpr`, e.g. "b.SpColor"):
// the name's place in the list; names missing from the list come last.
QString rankOf(const List &list, const QString &nameExpr);

// The names in order.
QStringList names(const Tdm &dm, const List &list);
// SELECT of code and name of every entry, in order.
QString codesAndNamesSql(const List &list);
// The list page's query: `fields` and the entry's place as "ListPlace".
QString listSql(const List &list, const QStringList &fields);

// Moves the entry `key` one place up (step -1) or down (step +1) and numbers the
// whole list again in one transaction. False when it is already at that end or gone.
bool move(const Tdm &dm, const List &list, const QVariant &key, int step);

} // namespace CatalogueOrder
