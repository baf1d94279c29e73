#pragma once

#include "lterror.h"
#include "records.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Tdm;
struct AppSettings;

// A name or code that another record of the catalogue already holds. Carries the
// catalogue's own duplicate message, so a clash found by the database at save reads
// the same as one found by the check before it.
class DuplicateError : public LtError
{
public:
    using LtError::LtError;
};

// One field of a catalogue that no two records may share.
struct UniqueField
{
    QString field;
    QString message;
    // Names the database keeps unique are tested when a record is edited as well.
    bool onEdit = false;
};

// A small catalogue table: its key, the fields that must stay unique, and the
// documents whose rows refer to a record by key.
struct Catalogue
{
    QString table;
    QString key;
    QList<UniqueField> uniques;
    // Tables holding the key in `referenceField`; a hit refuses the delete.
    QStringList referencedBy;
    QString referenceField;
    QString inUseMessage;
};

namespace Catalogues {

const Catalogue &color();
const Catalogue &size();
const Catalogue &warehouse();
const Catalogue &feeClass();
const Catalogue &bank();

using Values = Records::Values;

// The first unique field of `values` that another record already holds (the record
// `exceptKey` itself does not count; invalid in new mode); nullptr when none clashes.
const UniqueField *firstDuplicate(
    const Tdm &dm, const Catalogue &cat, const Values &values, const QVariant &exceptKey = {});

// The fields of the record `key`, by name; empty when it is gone.
QVariantMap load(const Tdm &dm, const Catalogue &cat, const QVariant &key, const QStringList &fields);

// Stores a new record and returns its key; an edit of the record `key`. A unique-key
// violation throws DuplicateError with the field's message; other failures DbError.
// Inside a larger transaction a refused write leaves the rest of it intact.
QVariant insert(const Tdm &dm, const Catalogue &cat, const Values &values);
void update(const Tdm &dm, const Catalogue &cat, const QVariant &key, const Values &values);

// Why the record may not be deleted (the catalogue's in-use message), or empty.
QString inUse(const Tdm &dm, const Catalogue &cat, const QVariant &key);
void remove(const Tdm &dm, const Catalogue &cat, const QVariant &key);

// Makes `name` the default warehouse: SysSet.ini DefaultCK and the setting in memory,
// so new documents propose it at once.
void setDefaultWarehouse(AppSettings &settings, const QString &name);

} // namespace Catalogues
