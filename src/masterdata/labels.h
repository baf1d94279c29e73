#pragma once

#include "money.h"

#include <QList>
#include <QString>

class Tdm;

// Barcode labels: the rows of the label list (one per variant, with its number of
// copies) and the labels they expand into (one row per label). Texts are kept whole:
// a long Chinese goods name reaches the label template as it is stored.
namespace Labels {

// Copies of one list row are a whole number from 0 to this.
constexpr int MaxCopies = 999;

struct LabelRow
{
    QString spCode, spName, spSn, spColor, spSize;
    Money spOutPrice, spPosPrice;
    int spPrintQty = 1;
};

// The variants of a style in their stored order, each with `copies`; a style without
// variants gives one row with colour, size and barcode empty. Throws LtError when the
// style is gone.
QList<LabelRow> rowsOfStyle(const Tdm &dm, const QString &spCode, int copies = 1);

// A goods line of a document handed over to the labels.
struct LineRef
{
    QString spCode, spName, spColor, spSize;
    Money qty;
};
// One row per goods line in line order with the line's code, name, colour and size;
// copies = the line's quantity rounded to a whole number (0 for a negative one). The
// barcode is the variant's and the prices the style's; both stay empty when the
// variant is not stored (any more).
QList<LabelRow> rowsOfLines(const Tdm &dm, const QList<LineRef> &lines);

// The copies typed in a cell: ok with the number, or the message to show
// (`row` counts from 1).
struct Copies
{
    int value = 0;
    QString message;
    bool ok() const { return message.isEmpty(); }
};
Copies parseCopies(const QString &text, int row);

// The first list row whose copies are out of range, as a message; empty when all fit.
QString checkCopies(const QList<LabelRow> &rows);

// Each list row repeated by its copies, in list order; rows with 0 copies give none.
QList<LabelRow> expand(const QList<LabelRow> &rows);

namespace Messages {
QString badCopies(int row);
} // namespace Messages

} // namespace Labels
