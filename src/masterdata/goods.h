#pragma once

#include "money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Tdm;

// Goods styles and their colour × size variants: the barcode rules, the checks of
// the variant rows, and storing a style with all its variants in one transaction.
namespace Goods {

// SpSnKj: how a variant's code and barcode are made from its colour and size codes.
enum class BarcodeRule { None, StyleColorSize, StyleSizeColor };
const QString &ruleText(BarcodeRule rule);
// "无", "款号款式+颜色+尺码", "款号款式+尺码+颜色", in the order the editor lists them.
QStringList ruleTexts();
// Unknown texts count as "无".
BarcodeRule ruleOf(const QString &text);

// One row of the variant grid, as its cells hold it. `sh` is the stored row number
// of the variant the row was loaded from (0: a new row).
struct VariantRow
{
    int sh = 0;
    QString color, size, myCode, barcode, hi, low, colorCode, sizeCode;

    bool isBlank() const { return color.trimmed().isEmpty() && size.trimmed().isEmpty(); }
    // Colour, size and code present: the row is stored.
    bool isComplete() const;
};

// The code and barcode of a row under a rule. Under the two style rules a blank
// style code leaves the barcode as it was; "无" empties it.
void makeCodes(VariantRow &row, BarcodeRule rule, const QString &styleCode);
// After the rule changed: every row with both colour and size gets new codes.
void remakeCodes(QList<VariantRow> &rows, BarcodeRule rule, const QString &styleCode);

struct NamedCode
{
    QString code;
    QString name;
};
// Every colour × size pair not yet in `rows`, colours outermost, as new rows with
// their codes; the rows the user already entered stay where they are.
QList<VariantRow> combine(const QList<VariantRow> &rows, const QList<NamedCode> &colors,
    const QList<NamedCode> &sizes, BarcodeRule rule, const QString &styleCode);

// The first problem of the rows before a save, in the editor's order: the message and
// the row to show (-1: the grid as a whole). Row numbers in messages count from 1.
struct RowProblem
{
    QString message;
    int row = -1;
    bool ok() const { return message.isEmpty(); }
};
RowProblem checkRows(const QList<VariantRow> &rows);

struct Style
{
    QString code, imCode, name, unit, note, state, rule, season, brand;
    Money price, outPrice, posPrice;
    int classId = 0;
    QString operMan;
};

// The style and its variants in SH order; throws LtError when the style is gone.
Style load(const Tdm &dm, const QString &code);
QList<VariantRow> variants(const Tdm &dm, const QString &code);

// A new style with the complete rows, numbered 1, 2, … in grid order. A non-empty
// barcode that another variant (of this style or another) holds throws LtError naming
// that variant; other failures DbError. Nothing is stored then. Inside a larger
// transaction it is part of it.
void insert(Tdm &dm, const Style &style, const QList<VariantRow> &rows, const QDateTime &now);
// An edited style: each complete row goes back to the variant it was loaded from
// (by its SH), or takes over the stored variant of the same colour and size whose
// row was cleared, or becomes a new variant with the next free SH. Variants of
// cleared rows stay. Rows may swap colours or sizes. One transaction (part of a larger
// one when there is). Refused with LtError, storing nothing: a style deleted meanwhile;
// a colour or size change that takes away a colour and size documents, till receipts
// or stock rows name; a barcode another variant holds.
void update(Tdm &dm, const Style &style, const QList<VariantRow> &rows, const QDateTime &now);

// Why the style or variant may not be deleted, or empty when no document line uses it.
QString styleInUse(const Tdm &dm, const QString &code);
QString variantInUse(const Tdm &dm, const QString &code, const QString &color, const QString &size);
// The style with all its variants, in one transaction.
void removeStyle(Tdm &dm, const QString &code);
void removeVariant(Tdm &dm, const QString &code, const QString &color, const QString &size);

} // namespace Goods
