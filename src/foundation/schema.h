#pragma once

#include "dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

// One description of every table of an account set and of the catalogue;
// the DDL of both backends is produced from it.
struct ColumnDef {
    QString name;
    ColumnType type;
    int width = 0; // text columns only
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;          // empty when the AutoNumber column is the key, or none
    QList<QStringList> uniques;
    QList<QStringList> indexes;

    const ColumnDef *column(const QString &name) const;
};

namespace Schema {

// Raised whenever the tables change; stored in SchemaVersion of every account set.
// An account set of an older version is brought up to date when it is opened
// (SchemaUpgrade). 2: colours and sizes keep the place the shop gives them (SortNo).
constexpr int Version = 4;

const QList<TableDef> &accountSetTables();
const QList<TableDef> &catalogueTables();

// Table of an account set by name (case-insensitive), nullptr when unknown.
const TableDef *findTable(const QString &name);
// True when `table` is an account-set table that has `column`: names used to build
// SQL text must pass this check.
bool isKnownColumn(const QString &table, const QString &column);
// Characters a text column of an account-set table holds; 0 for an unknown column
// or one that is not text. Edits take their length limit from here.
int columnWidth(const QString &table, const QString &column);
// Empty when `text` fits the text column, else the refusal naming the width.
QString tooLongFor(const QString &table, const QString &column, const QString &text);

// CREATE TABLE and CREATE INDEX statements, in order.
QStringList createStatements(const QList<TableDef> &tables, const Dialect &dialect);

} // namespace Schema
