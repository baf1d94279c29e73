#pragma once

#include "dialect.h"

#include <QSqlDatabase>

// Builds the tables of a new account set (with its seed rows) or of the
// account-set catalogue on an empty database, in one transaction.
namespace AccountSetBuilder {

void buildAccountSet(const QSqlDatabase &db, const Dialect &dialect);
void buildCatalogue(const QSqlDatabase &db, const Dialect &dialect);

// A new SQLite file; fails when the file exists. A failure removes the partial file.
void createSqliteAccountSet(const QString &file);
void createSqliteCatalogue(const QString &file);

} // namespace AccountSetBuilder
