#include "schemaupgrade.h"

#include "dialect.h"
#include "lterror.h"
#include "schema.h"
#include "sql.h"

#include <functional>

namespace SchemaUpgrade {

namespace {

struct Step
{
    int to;
    std::function<void(const QSqlDatabase &, const Dialect &)> apply;
};

void addColumn(const QSqlDatabase &db, const Dialect &dialect, const QString &table, const QString &column)
{
    const ColumnDef *c = Schema::findTable(table)->column(column);
    Sql::run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, c->name, dialect.columnType(c->type, c->width)));
}

const QList<Step> &steps()
{
    static const QList<Step> s {
        // Colours and sizes get a place of their own; left empty, every entry keeps its
        // entry order until the shop moves one.
        { 2, [](const QSqlDatabase &db, const Dialect &d) {
             addColumn(db, d, QStringLiteral("ZlSpColor"), QStringLiteral("SortNo"));
             addColumn(db, d, QStringLiteral("ZlSize"), QStringLiteral("SortNo"));
         } },
        // Sales lines keep their cost price at audit; lines audited before stay empty
        // and the profit at the cost of the sale reads them at the current average.
        { 3, [](const QSqlDatabase &db, const Dialect &d) {
             for (const char *t : {"SXCH_2", "SXTH_2", "SXPOS_2"})
                 addColumn(db, d, QString::fromLatin1(t), QStringLiteral("CostPrice"));
         } },
        // Bill headers get a row version; stored bills keep it empty until their next write.
        { 4, [](const QSqlDatabase &db, const Dialect &d) {
             for (const TableDef &t : Schema::accountSetTables())
                 if (t.column(QStringLiteral("RowVer")))
                     addColumn(db, d, t.name, QStringLiteral("RowVer"));
         } },
    };
    return s;
}

} // namespace

int storedVersion(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

void run(const QSqlDatabase &db, const Dialect &dialect)
{
    for (const Step &step : steps()) {
        if (storedVersion(db) >= step.to)
            continue;
        Transaction tr(db, dialect);
        // The version rows are locked before they are read again (a write transaction
        // on SQLite already is), so a second station waits and then skips the step.
        Sql::run(db, QStringLiteral("UPDATE SchemaVersion SET Version = Version"));
        if (storedVersion(db) >= step.to)
            continue;
        step.apply(db, dialect);
        Sql::exec(db, QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), { step.to });
        tr.commit();
    }
}

} // namespace SchemaUpgrade
