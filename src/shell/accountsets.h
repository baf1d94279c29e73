#pragma once

#include "appsettings.h"

#include <QList>
#include <QString>

// Account sets: the catalogue of sets and the sets themselves, on SQLite files
// in data/ or as databases on the PostgreSQL server.
namespace AccountSets {

inline const QString DefaultSetName = QStringLiteral("默认账套");
inline const QString TemplateName = QStringLiteral("ltSale");
inline const QString CatalogueName = QStringLiteral("MultiDB");
inline const QString ServerCatalogueName = QStringLiteral("MutilDB");

// Empty when the name may be used as an account-set (file or database) name, else the message.
QString checkName(const QString &name);

QString setFile(const AppSettings &s, const QString &name);
QString templateFile(const AppSettings &s);
QString catalogueFile(const AppSettings &s);

// Creates what is missing of data/: the template, the catalogue and the default
// set. Before that, a set of the catalogue (or the default one) left without its
// file by an interrupted restore gets its data back from the copy kept beside it,
// saying so; copies left by interrupted backups and restores in data/ and Backup/
// are removed. Throws LtError when a kept copy cannot be put back.
void ensureLocalFiles(const AppSettings &s);

// A new set as a copy of the template with its catalogue row. The password
// defaults to the configured default password; it is stored hashed. When the
// catalogue row cannot be written the copied file is removed again.
void createSqliteSet(const AppSettings &s, const QString &name, const QString &password, const QString &note);

// On the PostgreSQL server of the settings: the catalogue database, and a new
// account-set database with its tables, seed rows and catalogue row.
void createServerCatalogue(const AppSettings &s);
void createServerSet(const AppSettings &s, const QString &name, const QString &password, const QString &note);

// The catalogue as the selection dialog lists it.
struct CatalogueRow {
    QString name;
    QString created; // "建日时间"
    QString note;
};
// Reads the catalogue of the database kind in use; throws LtError with the
// message that ends the start-up when the catalogue cannot be reached.
QList<CatalogueRow> listCatalogue(const AppSettings &s);

// Result of an action of the selection dialog: the message and how it is shown.
struct Answer {
    enum Kind { Done, Info, Warning, Error };
    Kind kind = Done;
    QString message;
};

// "登陆当前账套": the checks before the chosen set is used.
Answer checkChoice(const AppSettings &s, int rowCount, const QString &name);
// "建立新的账套" confirmed in the new-set dialog.
Answer addSet(const AppSettings &s, const QString &name, const QString &password, const QString &note);
// Deleting a set needs its password; the file goes first, then its catalogue row.
Answer deleteSet(const AppSettings &s, int rowCount, const QString &name, const QString &password);
Answer changeSetPassword(const AppSettings &s, int rowCount, const QString &name, const QString &oldPassword,
                         const QString &newPassword, const QString &newPassword2);

} // namespace AccountSets
