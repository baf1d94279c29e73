#pragma once

#include "appsettings.h"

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

// Creates what is missing of data/: the template, the catalogue and the default set.
void ensureLocalFiles(const AppSettings &s);

// A new set as a copy of the template with its catalogue row. The password
// defaults to the configured default password; it is stored hashed. When the
// catalogue row cannot be written the copied file is removed again.
void createSqliteSet(const AppSettings &s, const QString &name, const QString &password, const QString &note);

// On the PostgreSQL server of the settings: the catalogue database, and a new
// account-set database with its tables, seed rows and catalogue row.
void createServerCatalogue(const AppSettings &s);
void createServerSet(const AppSettings &s, const QString &name, const QString &password, const QString &note);

} // namespace AccountSets
