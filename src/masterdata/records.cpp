/*
 * Builds one SQL statement for one keyed row. load selects the named fields, update sets
 * field/value pairs, and referenced checks whether any row matches. Column names pass through
 * Condition::checkedColumn, and every value is bound as a parameter.
 */
#include "records.h"

#include "condition.h"
#include "tdm.h"

namespace Records {

QVariantMap load(const Tdm &dm, const QString &table, const QString &keyField, const QVariant &key,
    const QStringList &fields)
{
    QStringList checked;
    for (const QString &f : fields)
        checked << Condition::checkedColumn(f);
    QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(checked.join(QStringLiteral(", ")), table, Condition::checkedColumn(keyField)),
        { key });
    QVariantMap row;
    // Only the first matching row is read; with no row the map stays empty.
    if (q.next()) {
        for (int i = 0; i < fields.size(); ++i)
            row.insert(fields.at(i), q.value(i));
    }
    return row;
}

void update(const Tdm &dm, const QString &table, const QString &keyField, const QVariant &key, const Values &values)
{
    QStringList sets;
    QVariantList args;
    for (const auto &[field, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(Condition::checkedColumn(field));
        args << value;
    }
    // The key is bound last because its placeholder follows all the SET placeholders.
    args << key;
    dm.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                .arg(table, sets.join(QStringLiteral(", ")), Condition::checkedColumn(keyField)),
        args);
}

bool referenced(const Tdm &dm, const QString &table, const QString &column, const QVariant &key)
{
    // dialect().top(1) lets the probe stop at one row; the answer is only whether next() finds it.
    return dm.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, Condition::checkedColumn(column))
                + dm.dialect().top(1),
                 { key })
        .next();
}

} // namespace Records
