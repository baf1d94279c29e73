#include "catalogues.h"
#include "pinyincodes.h"
#include "sheetimportrows.h"
#include "tdm.h"

#include <QRegularExpression>

// Goods rows: a row with colour and size is one variant of the style of its code, a
// row without them is a style without variants.
namespace SheetImport::Rows {

namespace {

const QString kCode = QStringLiteral("SpCode");
const QString kBarcode = QStringLiteral("SpSN");
const QString kColor = QStringLiteral("SpColor");
const QString kSize = QStringLiteral("SpSize");

// A colour or size catalogue as the sheet names its entries: by name or by code.
// Names the catalogue lacks get the next free number as their code when they are
// to be added.
class NameCodes
{
public:
    NameCodes(const Tdm &dm, const QString &table, const QString &codeField, const QString &nameField)
    {
        QSqlQuery q = dm.exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(codeField, nameField, table));
        while (q.next()) {
            const Goods::NamedCode e { q.value(0).toString().trimmed(), q.value(1).toString().trimmed() };
            m_byName.insert(e.name, e);
            if (!e.code.isEmpty() && !m_byCode.contains(e.code))
                m_byCode.insert(e.code, e);
            m_codes.insert(e.code);
        }
    }

    bool hasName(const QString &name) const { return m_byName.contains(name); }

    std::optional<Goods::NamedCode> find(const QString &text) const
    {
        if (const auto it = m_byName.constFind(text); it != m_byName.constEnd())
            return *it;
        if (const auto it = m_byCode.constFind(text); it != m_byCode.constEnd())
            return *it;
        if (const auto it = m_added.constFind(text); it != m_added.constEnd())
            return *it;
        return std::nullopt;
    }

    // The entry a missing name will be: the number after the highest numeric code,
    // as wide as the catalogue's numeric codes (at least two digits).
    Goods::NamedCode add(const QString &name)
    {
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        qint64 highest = 0;
        int width = 2;
        for (const QString &c : std::as_const(m_codes)) {
            if (c.size() > 18 || !digits.match(c).hasMatch())
                continue;
            highest = std::max(highest, c.toLongLong());
            width = std::max(width, int(c.size()));
        }
        const Goods::NamedCode e { QString::number(highest + 1).rightJustified(width, QLatin1Char('0')), name };
        m_codes.insert(e.code);
        m_added.insert(name, e);
        return e;
    }

private:
    QHash<QString, Goods::NamedCode> m_byName, m_byCode, m_added;
    QSet<QString> m_codes;
};

struct Row
{
    QString code, name, sn, kg, brand, unit, note;
    Money price, outPrice;
    bool variant = false;
    bool half = false; // colour without size or size without colour
    Goods::VariantRow v;
};

// A price cell: 0 when unmapped or blank.
Money price(Reader &reader, const TargetInfo &info, int r, const QString &column)
{
    const QVariant cell = reader.cell(r, column);
    if (text(cell).trimmed().isEmpty())
        return {};
    if (const auto n = number(cell)) {
        if (NumberLimits::within(*n, NumberLimits::Price))
            return *n;
        reader.problem(r, column, text(cell),
            QStringLiteral("“%1”超出允许的范围（绝对值须小于%2）：%3")
                .arg(field(info, column)->label, NumberLimits::text(NumberLimits::Price), text(cell)));
        return {};
    }
    reader.problem(
        r, column, text(cell), QStringLiteral("“%1”不是数字：%2").arg(field(info, column)->label, text(cell)));
    return {};
}

// The colour or size of a variant row in the catalogue's own name; a name the
// catalogue lacks is listed, and is a problem unless it is to be added.
std::optional<Goods::NamedCode> entry(Reader &reader, int r, const QString &column, const QString &value,
    NameCodes &cat, QStringList &missing, bool addMissing)
{
    if (const auto e = cat.find(value))
        return e;
    if (!missing.contains(value))
        missing << value;
    if (addMissing)
        return cat.add(value);
    reader.problem(r, column, value,
        column == kColor ? QStringLiteral("颜色“%1”在颜色资料中不存在").arg(value)
                         : QStringLiteral("尺码“%1”在尺码资料中不存在").arg(value));
    return std::nullopt;
}

void addEntries(Tdm &dm, const NameCodes &cat, const QStringList &names, const Plan &plan, bool colors)
{
    const Catalogue &target = colors ? Catalogues::color() : Catalogues::size();
    // Variants made by the check carry the code each new entry was given.
    QHash<QString, QString> codes;
    for (const Record &rec : plan.records) {
        for (const Goods::VariantRow &v : rec.variants)
            codes.insert(colors ? v.color : v.size, colors ? v.colorCode : v.sizeCode);
    }
    NameCodes fresh = cat;
    for (const QString &name : names) {
        // Another station may have entered it since the check.
        if (fresh.hasName(name))
            continue;
        const QString code = codes.contains(name) ? codes.value(name) : fresh.add(name).code;
        // SortNo stays empty: a new entry goes after the placed ones, as one added on its page.
        Catalogues::insert(dm, target,
            { { colors ? QStringLiteral("ColorCode") : QStringLiteral("SizeCode"), code },
                { colors ? QStringLiteral("SpColor") : QStringLiteral("SizeName"), name } });
    }
}

} // namespace

void checkGoods(const Tdm &dm, const SheetTable &sheet, const Mapping &mapping, const Choices &choices, Plan &plan)
{
    const TargetInfo &info = SheetImport::info(Target::Goods);
    Reader reader(sheet, info, mapping, plan);
    const bool classOk = classKnown(dm, info, choices.classId, reader);
    const QSet<QString> storedCodes = storedValues(dm, QStringLiteral("ZlSpInfo"), kCode);
    QSet<QString> storedBarcodes = storedValues(dm, QStringLiteral("ZlSpInfo"), QStringLiteral("SpSN"));
    storedBarcodes.unite(storedValues(dm, QStringLiteral("ZlSpInfo_2"), QStringLiteral("SpSn")));
    NameCodes colors(dm, QStringLiteral("ZlSpColor"), QStringLiteral("ColorCode"), QStringLiteral("SpColor"));
    NameCodes sizes(dm, QStringLiteral("ZlSize"), QStringLiteral("SizeCode"), QStringLiteral("SizeName"));

    const QString table = info.table;
    const QString variants = QStringLiteral("ZlSpInfo_2");
    QList<Row> rows;
    for (int r = 0; r < reader.size(); ++r) {
        ++plan.rows;
        Row row;
        row.code = reader.text(r, kCode).trimmed();
        row.name = reader.text(r, QStringLiteral("SpName")).trimmed();
        row.sn = reader.text(r, kBarcode);
        row.kg = reader.text(r, QStringLiteral("SpKg"));
        row.brand = reader.text(r, QStringLiteral("SpPinPai"));
        row.unit = reader.text(r, QStringLiteral("SpDw"));
        row.note = reader.text(r, QStringLiteral("SpNote")).trimmed();
        if (reader.required(
                r, kCode, row.code, QStringLiteral("EXCEL文件中的商品编码字段为空，不能导入。请填好EXCEL列。")))
            reader.fits(r, table, kCode, row.code);
        if (reader.required(r, QStringLiteral("SpName"), row.name,
                QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。")))
            reader.fits(r, table, QStringLiteral("SpName"), row.name);
        reader.fits(r, table, kBarcode, row.sn);
        reader.fits(r, table, QStringLiteral("SpKg"), row.kg);
        reader.fits(r, table, QStringLiteral("SpPinPai"), row.brand);
        reader.fits(r, table, QStringLiteral("SpDw"), row.unit);
        reader.fits(r, table, QStringLiteral("SpNote"), row.note);
        row.price = price(reader, info, r, QStringLiteral("SpPrice"));
        row.outPrice = price(reader, info, r, QStringLiteral("SpOutPrice"));

        const QString color = reader.text(r, kColor).trimmed(), size = reader.text(r, kSize).trimmed();
        if (color.isEmpty() != size.isEmpty()) {
            row.half = true;
            if (color.isEmpty())
                reader.problem(r, kColor, color, QStringLiteral("该行有尺码而颜色为空，请填好颜色。"));
            else
                reader.problem(r, kSize, size, QStringLiteral("该行有颜色而尺码为空，请填好尺码。"));
        } else if (!color.isEmpty()) {
            row.variant = true;
            // Names too long for the catalogues are neither looked up nor offered.
            const bool colorFits = reader.fits(r, variants, kColor, color);
            const bool sizeFits = reader.fits(r, variants, kSize, size);
            const auto c = colorFits ? entry(reader, r, kColor, color, colors, plan.missingColors, plan.addMissing)
                                     : std::nullopt;
            const auto s
                = sizeFits ? entry(reader, r, kSize, size, sizes, plan.missingSizes, plan.addMissing) : std::nullopt;
            if (c && s) {
                row.v.color = c->name;
                row.v.colorCode = c->code;
                row.v.size = s->name;
                row.v.sizeCode = s->code;
                Goods::makeCodes(row.v, choices.rule, row.code);
                if (!row.sn.trimmed().isEmpty())
                    row.v.barcode = row.sn.trimmed();
                if (row.v.myCode.isEmpty())
                    reader.problem(r, kColor, color,
                        QStringLiteral("颜色“%1”和尺码“%2”都没有条码，无法生成商品的颜色尺码编码")
                            .arg(c->name, s->name));
                else if (reader.fits(r, variants, QStringLiteral("MyCode"), row.v.myCode, kColor)
                    && row.sn.trimmed().isEmpty())
                    reader.fits(r, variants, QStringLiteral("SpSn"), row.v.barcode, kBarcode);
            }
        }
        rows << row;
    }

    // Rows of one code: one style, all with colour and size or all without, each
    // colour and size once.
    QHash<QString, int> firstOfCode;
    QHash<QString, int> pairs;
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        if (storedCodes.contains(row.code))
            reader.problem(r, kCode, row.code, alreadyStored(field(info, kCode)->label, row.code));
        // A half variant row is neither kind; it has its own problem already.
        if (row.code.isEmpty() || row.half)
            continue;
        const QString pair = row.code + QChar(0x1f) + row.v.color + QChar(0x1f) + row.v.size;
        const auto first = firstOfCode.constFind(row.code);
        if (first == firstOfCode.constEnd()) {
            firstOfCode.insert(row.code, r);
        } else if (rows.at(*first).variant != row.variant) {
            reader.problem(r, kCode, row.code,
                QStringLiteral("商品编码“%1”的各行须都填颜色尺码或都不填（第%2行）")
                    .arg(row.code)
                    .arg(reader.sheetRow(*first)));
        } else if (!row.variant) {
            reader.problem(
                r, kCode, row.code, duplicateInSheet(field(info, kCode)->label, row.code, reader.sheetRow(*first)));
        } else if (const auto same = pairs.constFind(pair); same != pairs.constEnd()) {
            reader.problem(r, kCode, row.code,
                QStringLiteral("商品编码“%1”颜色“%2”尺码“%3”在表中重复（第%4行）")
                    .arg(row.code, row.v.color, row.v.size)
                    .arg(reader.sheetRow(*same)));
        }
        // Colours or sizes the catalogues lack leave the row without a pair to compare.
        if (row.variant && !row.v.color.isEmpty() && !pairs.contains(pair))
            pairs.insert(pair, r);
    }
    // Barcodes of the rows still good: a scan must find one variant or style.
    QHash<QString, int> barcodes;
    for (int r = 0; r < rows.size(); ++r) {
        if (reader.bad(r))
            continue;
        const Row &row = rows.at(r);
        const QString barcode = row.variant ? row.v.barcode.trimmed() : row.sn.trimmed();
        if (barcode.isEmpty())
            continue;
        const QString label = field(info, kBarcode)->label;
        if (const auto first = barcodes.constFind(barcode); first != barcodes.constEnd())
            reader.problem(r, kBarcode, barcode, duplicateInSheet(label, barcode, reader.sheetRow(*first)));
        else if (storedBarcodes.contains(barcode))
            reader.problem(r, kBarcode, barcode, alreadyStored(label, barcode));
        else
            barcodes.insert(barcode, r);
    }

    // One record per code from its good rows; the style's fields come from the first.
    QHash<QString, int> recordOf;
    for (int r = 0; r < rows.size(); ++r) {
        if (reader.bad(r))
            continue;
        const Row &row = rows.at(r);
        if (const auto at = recordOf.constFind(row.code); at != recordOf.constEnd()) {
            plan.records[*at].variants << row.v;
            continue;
        }
        Record rec;
        rec.sheetRow = reader.sheetRow(r);
        QVariantMap &v = rec.values;
        v.insert(kCode, row.code);
        v.insert(QStringLiteral("SpName"), row.name);
        v.insert(QStringLiteral("IMCode"), PinyinCodes::of(row.name));
        // A style with variants has its barcodes on the variants.
        v.insert(kBarcode, row.variant ? QStringLiteral("") : row.sn);
        v.insert(QStringLiteral("SpKg"), row.kg);
        v.insert(QStringLiteral("SpPinPai"), row.brand);
        v.insert(QStringLiteral("SpDw"), row.unit);
        v.insert(QStringLiteral("SpNote"), row.note);
        v.insert(QStringLiteral("SpPrice"), row.price.toSql());
        v.insert(QStringLiteral("SpOutPrice"), row.outPrice.toSql());
        v.insert(QStringLiteral("ClassID"), choices.classId);
        v.insert(QStringLiteral("SpState"), choices.state.trimmed());
        v.insert(QStringLiteral("SpSnKj"), Goods::ruleText(choices.rule));
        if (row.variant)
            rec.variants << row.v;
        recordOf.insert(row.code, int(plan.records.size()));
        plan.records << rec;
    }
    reader.finish();
    if (!classOk)
        plan.records.clear();
}

int writeGoods(Tdm &dm, const Plan &plan, const QString &operMan, const QDateTime &now)
{
    Transaction t(dm.db(), dm.dialect());
    if (plan.addMissing) {
        addEntries(dm,
            NameCodes(dm, QStringLiteral("ZlSpColor"), QStringLiteral("ColorCode"), QStringLiteral("SpColor")),
            plan.missingColors, plan, true);
        addEntries(dm, NameCodes(dm, QStringLiteral("ZlSize"), QStringLiteral("SizeCode"), QStringLiteral("SizeName")),
            plan.missingSizes, plan, false);
    }
    for (const Record &rec : plan.records) {
        const QVariantMap &v = rec.values;
        Goods::Style s;
        s.code = v.value(kCode).toString();
        s.imCode = v.value(QStringLiteral("IMCode")).toString();
        s.name = v.value(QStringLiteral("SpName")).toString();
        s.unit = v.value(QStringLiteral("SpDw")).toString();
        s.note = v.value(QStringLiteral("SpNote")).toString();
        s.state = v.value(QStringLiteral("SpState")).toString();
        s.rule = v.value(QStringLiteral("SpSnKj")).toString();
        s.brand = v.value(QStringLiteral("SpPinPai")).toString();
        s.price = Money::fromVariant(v.value(QStringLiteral("SpPrice")));
        s.outPrice = Money::fromVariant(v.value(QStringLiteral("SpOutPrice")));
        s.classId = v.value(QStringLiteral("ClassID")).toInt();
        s.operMan = operMan;
        Goods::insert(dm, s, rec.variants, now);
        // The style editor has no barcode or size column of its own and trims what it
        // stores; the sheet's texts go in as they are.
        dm.exec(QStringLiteral("UPDATE ZlSpInfo SET SpSN = ?, SpKg = ?, SpPinPai = ?, SpDw = ? WHERE SpCode = ?"),
            { v.value(kBarcode).toString(), v.value(QStringLiteral("SpKg")).toString(), s.brand, s.unit, s.code });
    }
    t.commit();
    return int(plan.records.size());
}

} // namespace SheetImport::Rows
