#pragma once

#include "goods.h"

class Tdm;

// What the variant grid of the goods editor reads and checks besides Goods' own rules:
// the colour and size lists it offers, and the typed or generated cells that must fit
// what is stored.
namespace VariantInput {

// The colours (ColorCode, SpColor) and sizes (SizeCode, SizeName) in the order they were entered.
QList<Goods::NamedCode> colors(const Tdm &dm);
QList<Goods::NamedCode> sizes(const Tdm &dm);

enum class Cell { None, Code, Barcode, Hi, Low };

struct Problem
{
    QString message;
    int row = -1;
    Cell cell = Cell::None;
    bool ok() const { return message.isEmpty(); }
};

// The first non-blank row whose stock limit is not a number, or whose code or barcode
// (typed, or made by the barcode rule from a long style code) is longer than its
// column. Row numbers in messages count from 1.
Problem check(const QList<Goods::VariantRow> &rows);

} // namespace VariantInput
