/*
 * Builds rows for the barcode label list, either from one style and its stored variants or from a
 * document's goods lines, and expands those rows into one entry per printed label. rowsOfLines
 * calls rowsOfStyle once per style code and caches the result. It takes the barcode and prices
 * from the cached variants and the texts and copies from the line. parseCopies and checkCopies
 * keep copies within 0..MaxCopies before expand repeats each row.
 */
#include "labels.h"

#include "goods.h"
#include "lterror.h"

#include <QHash>
#include <cmath>

namespace Labels {

namespace {

LabelRow styleRow(const Goods::Style &style)
{
    LabelRow row;
    row.spCode = style.code;
    row.spName = style.name;
    row.spOutPrice = style.outPrice;
    row.spPosPrice = style.posPrice;
    return row;
}

int wholeCopies(const Money &qty)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and -0.4 gives 0. Values above 1e9 are
    // clamped before the int cast, so the cast cannot overflow; copies above MaxCopies still pass
    // here and are rejected by checkCopies.
    const double n = std::round(qty.toDouble());
    return n <= 0 ? 0 : n > 1e9 ? 1000000000 : int(n);
}

} // namespace

QString Messages::badCopies(int row)
{
    return QStringLiteral("第%1行的打印份数应为0到%2之间的整数，请修改后再打印。").arg(row).arg(MaxCopies);
}

QList<LabelRow> rowsOfStyle(const Tdm &dm, const QString &spCode, int copies)
{
    const Goods::Style style = Goods::load(dm, spCode);
    LabelRow base = styleRow(style);
    base.spPrintQty = copies;
    const QList<Goods::VariantRow> variants = Goods::variants(dm, style.code);
    if (variants.isEmpty())
        return {base};
    QList<LabelRow> rows;
    for (const Goods::VariantRow &v : variants) {
        LabelRow row = base;
        row.spColor = v.color;
        row.spSize = v.size;
        row.spSn = v.barcode.trimmed();
        rows << row;
    }
    return rows;
}

QList<LabelRow> rowsOfLines(const Tdm &dm, const QList<LineRef> &lines)
{
    // Each style is read once, however many of its variants the document holds.
    QHash<QString, QList<LabelRow>> styles;
    QList<LabelRow> rows;
    for (const LineRef &line : lines) {
        const QString code = line.spCode.trimmed();
        if (code.isEmpty())
            continue;
        if (!styles.contains(code)) {
            try {
                // A style that fails to load is cached as empty, so it is not read again and its
                // lines get no barcode or prices.
                styles.insert(code, rowsOfStyle(dm, code));
            } catch (const LtError &) {
                styles.insert(code, {});
            }
        }
        LabelRow row;
        // The first variant whose trimmed colour and size match wins; with no match the row keeps
        // its default-constructed empty barcode and prices.
        for (const LabelRow &v : styles[code]) {
            if (v.spColor.trimmed() == line.spColor.trimmed() && v.spSize.trimmed() == line.spSize.trimmed()) {
                row = v;
                break;
            }
        }
        // The line's own texts overwrite the variant's, so the untrimmed colour and size of the
        // line are what print, while the code is the trimmed one.
        row.spCode = code;
        row.spName = line.spName;
        row.spColor = line.spColor;
        row.spSize = line.spSize;
        row.spPrintQty = wholeCopies(line.qty);
        rows << row;
    }
    return rows;
}

Copies parseCopies(const QString &text, int row)
{
    bool ok = false;
    // Blank or non-numeric text fails toInt, and values such as "1000" fail the range test, which
    // gives 0 with the row's message.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > MaxCopies)
        return {0, Messages::badCopies(row)};
    return {n, {}};
}

QString checkCopies(const QList<LabelRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].spPrintQty < 0 || rows[i].spPrintQty > MaxCopies)
            return Messages::badCopies(i + 1);
    }
    return {};
}

QList<LabelRow> expand(const QList<LabelRow> &rows)
{
    QList<LabelRow> labels;
    for (const LabelRow &row : rows) {
        // Rows with 0 or fewer copies add nothing.
        for (int i = 0; i < row.spPrintQty; ++i)
            labels << row;
    }
    return labels;
}

} // namespace Labels
