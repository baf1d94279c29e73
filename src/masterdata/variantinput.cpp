/*
 * Reads the colour and size choices for the goods editor's variant grid and checks its rows
 * against number parsing and column widths. colors() and sizes() both go through named(), which
 * runs a code-and-name query and collects its two trimmed columns in the query's row order.
 * check() walks the rows in order and returns the first problem it finds, or an empty Problem
 * whose ok() is true.
 */
#include "variantinput.h"

#include "catalogueorder.h"
#include "numbertext.h"
#include "schema.h"
#include "tdm.h"

namespace VariantInput {

namespace {

// Only the first two result columns are read, column 0 and column 1 filling the two NamedCode
// fields in that order.
QList<Goods::NamedCode> named(const Tdm &dm, const QString &sql)
{
    QList<Goods::NamedCode> out;
    QSqlQuery q = dm.exec(sql);
    while (q.next())
        out.append({ q.value(0).toString().trimmed(), q.value(1).toString().trimmed() });
    return out;
}

} // namespace

QList<Goods::NamedCode> colors(const Tdm &dm)
{
    return named(dm, CatalogueOrder::codesAndNamesSql(CatalogueOrder::colors()));
}

QList<Goods::NamedCode> sizes(const Tdm &dm)
{
    return named(dm, CatalogueOrder::codesAndNamesSql(CatalogueOrder::sizes()));
}

Problem check(const QList<Goods::VariantRow> &rows)
{
    // Both widths are looked up once per call and applied to every row.
    const int codeWidth = Schema::columnWidth(QStringLiteral("ZlSpInfo_2"), QStringLiteral("MyCode"));
    const int barcodeWidth = Schema::columnWidth(QStringLiteral("ZlSpInfo_2"), QStringLiteral("SpSn"));
    for (int r = 0; r < rows.size(); ++r) {
        const Goods::VariantRow &v = rows.at(r);
        // Blank rows are skipped entirely, so a fully empty row never yields a problem.
        if (v.isBlank())
            continue;
        // Messages number rows from 1 while Problem.row keeps the 0-based index: the third row
        // gives 第3行 and row 2.
        const QString where = QStringLiteral("第%1行").arg(r + 1);
        const struct {
            const QString &text;
            const char *caption;
            Cell cell;
        } limits[] = { { v.hi, "库存上限", Cell::Hi }, { v.low, "库存下限", Cell::Low } };
        for (const auto &l : limits) {
            // The caption is a narrow UTF-8 literal, hence fromUtf8; the row text and caption
            // together form the label NumberText::parse uses in its message.
            const NumberText::Result n = NumberText::parse(l.text, where + QString::fromUtf8(l.caption));
            if (!n.ok)
                return { n.message, r, l.cell };
        }
        // Lengths are QString sizes of the trimmed text; the code is checked before the barcode,
        // so a row too long in both reports the code.
        if (v.myCode.trimmed().size() > codeWidth)
            return { where + QStringLiteral("的编码超过%1个字符，请缩短颜色、尺码的条码。").arg(codeWidth), r,
                Cell::Code };
        if (v.barcode.trimmed().size() > barcodeWidth)
            return { where + QStringLiteral("的条形码超过%1个字符，请缩短款号款式或颜色、尺码的条码，或改用别的条码规则。")
                         .arg(barcodeWidth),
                r, Cell::Barcode };
    }
    return {};
}

} // namespace VariantInput
