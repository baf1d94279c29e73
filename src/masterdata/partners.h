#pragma once

#include "catalogues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Tdm;
struct AppSettings;

// A document column that names a partner or an employee; a hit refuses the delete.
struct PartnerReference
{
    QString table;
    QString column;
    QString message;
};

// Customers/suppliers and employees follow the same rules; what tells them apart is
// this description. Documents name a partner by its code, an employee by its name.
struct PartnerTable
{
    QString table;
    QString codeField;
    QString nameField;
    QString classTable;
    QString prefix; // of the automatic codes
    QString duplicateCode;
    bool referencedByName = false;
    QList<PartnerReference> references;
    // Tables whose UnitCode follows when the code changes.
    QStringList codeFollowers;
};

namespace Partners {

const PartnerTable &customer();
const PartnerTable &employee();

// Whether new records of the table are numbered by the program (SysSet AutoCusCode / AutoEmpCode).
bool automaticCodes(const AppSettings &settings, const PartnerTable &t);
// The code proposed for the next new record: the prefix and five digits.
QString nextCode(const Tdm &dm, const PartnerTable &t);
bool codeExists(const Tdm &dm, const PartnerTable &t, const QString &code);

using Values = Catalogues::Values;

// Stores a new record under `code`, or with `automatic` under a number taken inside the
// save, so that two stations saving at once never get the same one. Returns the code
// stored. A code typed by hand that exists throws DuplicateError; other failures DbError.
// Inside a larger transaction it is part of it, and a refused code leaves the rest intact.
QString insert(Tdm &dm, const PartnerTable &t, const Values &values, bool automatic, const QString &code = {});
void update(const Tdm &dm, const PartnerTable &t, const QString &code, const Values &values);
// The fields of the record `code`, by name; empty when it is gone.
QVariantMap load(const Tdm &dm, const PartnerTable &t, const QString &code, const QStringList &fields);

// Why the record may not be deleted, or empty.
QString inUse(const Tdm &dm, const PartnerTable &t, const QString &code);
void remove(const Tdm &dm, const PartnerTable &t, const QString &code);

// Renames a code: the record and every document and opening balance that carries it,
// in one transaction. Any failure throws and leaves every table as it was.
void changeCode(const Tdm &dm, const PartnerTable &t, const QString &oldCode, const QString &newCode);

// Makes `name` the default person in charge: SysSet.ini DefaultEmp and the setting in
// memory, so new documents propose the employee at once.
void setDefaultEmployee(AppSettings &settings, const QString &name);

} // namespace Partners
