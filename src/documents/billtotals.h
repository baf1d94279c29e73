#pragma once

#include "documentkinds.h"

#include <QList>
#include <QString>

class Tdm;

// The totals a bill's header carries and the sums of its lines they stand for.
// Headers never hold totals of their own making: every write that changes the
// stored lines rewrites them, and audit, settlement and POS settlement take them
// from here, so money moves only by what the lines say.
namespace BillTotals {

struct Column
{
    QString header; // the header's column: BillMoney, BillQty, GetedMoney, BillYsMoney
    QString sum;    // its value over the bill's lines, an aggregate of the lines table
};

struct Definition
{
    QString headerTable;
    QString linesTable;
    QList<Column> columns;
};

// Every header with totals: the document kinds (the stock-take has none) and the POS tickets.
const QList<Definition> &all();
// By header table; nullptr when the table carries no totals.
const Definition *of(const QString &headerTable);
const Definition *of(BillKind kind);

// Rewrites the stored header's totals from its stored lines, inside the caller's
// transaction. Nothing happens for a table without totals.
void refresh(Tdm &dm, const QString &headerTable, const QString &billCode);

} // namespace BillTotals
