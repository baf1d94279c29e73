#pragma once

#include "bill.h"
#include "listquery.h"
#include "money.h"
#include "pickers.h"

#include <QList>
#include <QString>

class Dialect;
class Tdm;

// What the bill editor looks up while a bill is entered: the partner's snapshot,
// the goods behind a scanned barcode and the stock of a line's variant.
namespace BillLookup {

// The partner as a bill keeps it (SaveCusInfo): address, phone and contact go into
// the header; the discount factor is the default of new lines.
struct PartnerSnapshot
{
    QString cusCode, cusAddr, cusPhone, cusMan;
    QString ysMoney, yfMoney;
    // The partner's CusPrice; 1 when the record leaves it empty (an empty factor
    // would price every new line at 0).
    Money discount = Money(1);
};

// Nothing when there is no partner of that (trimmed) code.
std::optional<PartnerSnapshot> partner(Tdm &dm, const QString &cusCode);

// The goods of a scanned barcode: the variants whose barcode is exactly the text
// (through the index), and only when there is none the variants whose barcode
// contains it, so a scanner at the counter does not wait for a scan of every
// variant. `exact` tells which of the two answered. The POS register falls back
// to its wider lookup (barcode, goods code or name containing the text).
struct ScanResult
{
    QList<Pickers::GoodsRow> rows;
    bool exact = false;
};
ScanResult scan(Tdm &dm, const QString &text, Pickers::GoodsLookup fallback = Pickers::GoodsLookup::Barcode);
// The rows of a scan as a list query, for the chooser shown on several matches.
ListQuery scanQuery(const Dialect &dialect, const QString &text, bool exact);

// A scan into the bill: the row written (Bill::fillScanned), or -1 when the text
// names no variant or more than one (the editor then offers the chooser).
int scanInto(Tdm &dm, Bill &bill, const QString &text, QList<Pickers::GoodsRow> *found = nullptr);

// A goods row as a line fill takes it (quantity 1).
PickedGoods picked(const Pickers::GoodsRow &row, const Money &qty = Money(1));

// The in/out types of the other receipts and issues, in the catalogue's order.
QStringList inOutTypes(Tdm &dm);

// The quantity on hand of a variant in a warehouse; 0 when it has no stock row.
Money stockOf(Tdm &dm, int stockId, const QString &spCode, const QString &spColor, const QString &spSize);

} // namespace BillLookup
