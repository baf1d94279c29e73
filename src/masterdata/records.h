#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class Tdm;

// The plain record routines the small catalogues and the partner tables share: one
// row by its key, read, changed, or looked for in the tables that refer to it.
namespace Records {

using Values = QList<QPair<QString, QVariant>>;

// The fields of the row whose `keyField` is `key`, by name; empty when it is gone.
QVariantMap load(const Tdm &dm, const QString &table, const QString &keyField, const QVariant &key,
    const QStringList &fields);
// Sets `values` on the row whose `keyField` is `key`; throws DbError.
void update(const Tdm &dm, const QString &table, const QString &keyField, const QVariant &key, const Values &values);
// Whether a row of `table` holds `key` in `column`.
bool referenced(const Tdm &dm, const QString &table, const QString &column, const QVariant &key);

} // namespace Records
