#pragma once

#include <QSqlDatabase>

class Dialect;

// Brings an account set made by an older version of the program up to the tables of
// this one, step by step, each step in one transaction with its new version row.
namespace SchemaUpgrade {

// The account set's version (MAX of SchemaVersion); throws DbError when it has none.
int storedVersion(const QSqlDatabase &db);

// Runs the steps from the stored version up to Schema::Version. A station that
// finds another one upgrading the same account set at once waits for it and then
// finds nothing left to do.
void run(const QSqlDatabase &db, const Dialect &dialect);

} // namespace SchemaUpgrade
