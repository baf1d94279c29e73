/*
 * Builds the SQL that orders the colour and size lists by their stored place, and renumbers those
 * places when an entry moves. orderBy is the single ranking expression. listSql, names,
 * codesAndNamesSql and rankOf all embed it, so every query ranks entries the same way. move reads
 * the list in that order, shifts one entry and rewrites SortNo as 1..n inside one transaction.
 */
#include "catalogueorder.h"

#include "tdm.h"

namespace CatalogueOrder {

namespace {

// Places given by a move are 1..n; entries never placed rank after every placed one.
constexpr int kUnplaced = 1000000000;
// The rank rankOf gives a name that is not in the list. It lies above every rank orderBy gives, as
// long as keys stay below 1000000000.
constexpr int kMissing = 2000000000;

QString qualified(const QString &alias, const QString &column)
{
    // An empty alias leaves the column unqualified.
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

} // namespace

const List &colors()
{
    static const List l { QStringLiteral("ZlSpColor"), QStringLiteral("iID"), QStringLiteral("SpColor"), QStringLiteral("ColorCode") };
    return l;
}

const List &sizes()
{
    static const List l { QStringLiteral("ZlSize"), QStringLiteral("iID"), QStringLiteral("SizeName"), QStringLiteral("SizeCode") };
    return l;
}

const List *of(const QString &table)
{
    // Matching ignores case, so "zlsize" finds sizes(); any other table gives nullptr.
    for (const List *l : { &colors(), &sizes() }) {
        if (l->table.compare(table, Qt::CaseInsensitive) == 0)
            return l;
    }
    return nullptr;
}

QString orderBy(const List &list, const QString &alias)
{
    // Placed rows rank by SortNo, unplaced rows by 1000000000 plus their key. Example: SortNo 3
    // ranks 3, while an unplaced row with key 17 ranks 1000000017, after every placed row and in
    // entry order among the unplaced.
    return QStringLiteral("COALESCE(%1, %2 + %3)")
        .arg(qualified(alias, QStringLiteral("SortNo")))
        .arg(kUnplaced)
        .arg(qualified(alias, list.key));
}

QString listSql(const List &list, const QStringList &fields)
{
    return QStringLiteral("SELECT %1, %2 AS ListPlace FROM %3")
        .arg(fields.join(QStringLiteral(", ")), orderBy(list), list.table);
}

QString rankOf(const List &list, const QString &nameExpr)
{
    // A correlated subquery: the rank of the list row whose name equals nameExpr, or kMissing when
    // no row matches.
    return QStringLiteral("COALESCE((SELECT %1 FROM %2 lo WHERE lo.%3 = %4), %5)")
        .arg(orderBy(list, QStringLiteral("lo")), list.table, list.name, nameExpr)
        .arg(kMissing);
}

QStringList names(const Tdm &dm, const List &list)
{
    QStringList out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list.name, list.table, orderBy(list)));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString codesAndNamesSql(const List &list)
{
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4").arg(list.code, list.name, list.table, orderBy(list));
}

bool move(const Tdm &dm, const List &list, const QVariant &key, int step)
{
    Transaction tr(dm.db(), dm.dialect());
    // Locks every row first, so two stations moving entries at once take turns
    // and the second numbers the list as the first left it.
    dm.exec(QStringLiteral("UPDATE %1 SET SortNo = SortNo").arg(list.table));
    struct Entry
    {
        qint64 key;
        QVariant place;
    };
    QList<Entry> entries;
    QSqlQuery q = dm.exec(
        QStringLiteral("SELECT %1, SortNo FROM %2 ORDER BY %3").arg(list.key, list.table, orderBy(list)));
    qsizetype from = -1;
    while (q.next()) {
        entries << Entry { q.value(0).toLongLong(), q.value(1) };
        if (entries.last().key == key.toLongLong())
            from = entries.size() - 1;
    }
    // Example: entries A, B, C with C at index 2 and step -1 give to = 1, so the order becomes A,
    // C, B.
    const qsizetype to = from + step;
    // Returns without committing when the key is absent, the step is 0, or the move would leave
    // the list.
    if (from < 0 || step == 0 || to < 0 || to >= entries.size())
        return false;
    entries.move(from, to);
    // Every entry gets place i+1, so after any move the whole list is placed. Only rows whose
    // stored place is null or different are written. Continuing the example: A keeps 1, C becomes
    // 2 and B becomes 3.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int place = int(i + 1);
        const Entry &e = entries.at(i);
        if (e.place.isNull() || e.place.toInt() != place)
            Sql::execAffecting(dm.db(), QStringLiteral("UPDATE %1 SET SortNo = ? WHERE %2 = ?").arg(list.table, list.key),
                { place, e.key });
    }
    tr.commit();
    return true;
}

} // namespace CatalogueOrder
