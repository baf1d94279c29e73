#pragma once

#include "bill.h"
#include "pickers.h"

class Tdm;

// Entry of goods into a bill by a scanned or typed barcode, without widgets.
namespace BillEntry {

// The variants a scanned text names: the variant whose barcode is exactly the text,
// found through the barcode index; only when there is none, every variant whose
// barcode holds the text (the substring search of the pickers). A scanner at the
// counter thus never waits for a scan of every variant.
QList<Pickers::GoodsRow> lookupBarcode(Tdm &dm, const QString &text);

// A lookup row as the bill takes it.
PickedGoods pickedOf(const Pickers::GoodsRow &row);

// A scan into the bill: the row written (Bill::fillScanned), or -1 when the text
// names no variant or more than one (the caller then offers the chooser).
int scan(Tdm &dm, Bill &bill, const QString &text, QList<Pickers::GoodsRow> *found = nullptr);

} // namespace BillEntry
