/*
 * Implements the rules behind the goods editor: a style row in ZlSpInfo and its colour and size
 * variants in ZlSpInfo_2, numbered per style by SH. Grid cells become VariantRow values; makeCodes
 * and combine fill in codes, and checkRows validates before insert (new style) or update (existing
 * style). Both save paths check barcodes and write inside one Transaction, throwing LtError before
 * the commit when a rule fails. usedIn probes document line tables, and for update also stock
 * rows, by style, colour and size. It backs the delete checks and update's refusal to rename used
 * variants. Colour and size pairs are compared trimmed through pairKey.
 */
#include "goods.h"

#include "sql.h"
#include "tdm.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace Goods {

namespace {

const QString kNone = QStringLiteral("无");
const QString kStyleColorSize = QStringLiteral("款号款式+颜色+尺码");
const QString kStyleSizeColor = QStringLiteral("款号款式+尺码+颜色");

// Every document line table that names variants, with the name of its document;
// a hit refuses a delete.
struct Place
{
    QString table;
    QString name;
};
const QList<Place> kLinePlaces { { QStringLiteral("CKJH_2"), QStringLiteral("采购进货单") },
    { QStringLiteral("CKTH_2"), QStringLiteral("采购退货单") }, { QStringLiteral("SXCH_2"), QStringLiteral("销售出货单") },
    { QStringLiteral("SXTH_2"), QStringLiteral("销售退货单") }, { QStringLiteral("SPRK_2"), QStringLiteral("商品入库单") },
    { QStringLiteral("SPCK_2"), QStringLiteral("商品出库单") }, { QStringLiteral("KCPD_2"), QStringLiteral("库存盘点单") },
    { QStringLiteral("CKDB_2"), QStringLiteral("调拨单") }, { QStringLiteral("SXPOS_2"), QStringLiteral("前台小票") } };
// Stock rows carry the variant's colour and size as well; they keep it from being re-keyed.
const Place kStockPlace { QStringLiteral("StockInfo"), QStringLiteral("库存记录") };

QString pairKey(const QString &color, const QString &size)
{
    // Joins the trimmed names with the 0x1f control character, so ("AB","C") and ("A","BC") give
    // different keys.
    return color.trimmed() + QChar(0x1f) + size.trimmed();
}

double number(const QString &text)
{
    return text.trimmed().toDouble();
}

// The fields a save writes, in the order of kStyleFields, then LastModDate and OperMan.
const QString kStyleFields = QStringLiteral(
    "IMCode, SpName, SpDw, SpNote, SpState, SpSnKj, JZ, SpPinPai, SpPrice, SpOutPrice, SpPosPrice, ClassID");

// Gives 14 values: the twelve of kStyleFields, then LastModDate (now) and OperMan. insert and
// update append more after these, so this order must match kStyleFields. imCode and operMan are
// not trimmed.
QVariantList styleValues(const Style &s, const QDateTime &now)
{
    return { s.imCode, s.name.trimmed(), s.unit.trimmed(), s.note.trimmed(), s.state.trimmed(), s.rule.trimmed(),
        s.season.trimmed(), s.brand.trimmed(), s.price.toSql(), s.outPrice.toSql(), s.posPrice.toSql(), s.classId,
        Sql::bindable(now), s.operMan };
}

// sh comes from the caller: insert numbers 1, 2, … in grid order, and update passes the SH a write
// was assigned.
void insertVariant(const Tdm &dm, const QString &code, const VariantRow &r, int sh)
{
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, SH, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, "
                           "ColorCode, SizeCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { code, sh, r.myCode.trimmed(), r.color.trimmed(), r.size.trimmed(), r.barcode.trimmed(), number(r.hi),
            number(r.low), r.colorCode.trimmed(), r.sizeCode.trimmed() });
}

// The first place of `places` whose rows match `where`, or empty.
QString usedIn(const Tdm &dm, const QList<Place> &places, const QString &where, const QVariantList &values)
{
    for (const Place &p : places) {
        // Each place is probed with the same condition and values. The first table with a row
        // wins, so the list order decides which document name is reported.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(p.table, where) + dm.dialect().top(1);
        if (dm.scalar(sql, values).isValid())
            return p.name;
    }
    return {};
}

QString variantName(const QString &code, const QString &color, const QString &size)
{
    return QStringLiteral("款号“%1”颜色“%2”尺码“%3”").arg(code.trimmed(), color.trimmed(), size.trimmed());
}

// A stored or about-to-be-stored variant of the style being saved.
struct Planned
{
    int row = -1; // in the grid; -1: a stored variant no row rewrites
    QString color, size, barcode;
};

// A barcode scanned at the till must find one variant: no two variants of the style
// being saved and no variant of another style may share a non-empty barcode.
void checkBarcodes(const Tdm &dm, const QString &code, const QList<Planned> &variants)
{
    // First pass: duplicates among the planned variants themselves. The hash keeps the first
    // holder of each trimmed barcode.
    QHash<QString, const Planned *> seen;
    for (const Planned &v : variants) {
        const QString barcode = v.barcode.trimmed();
        if (barcode.isEmpty())
            continue;
        if (const Planned *other = seen.value(barcode)) {
            // Reported on the row being saved; two stored variants no row rewrites are old data.
            const Planned &onRow = v.row >= 0 ? v : *other;
            const Planned &holder = v.row >= 0 ? *other : v;
            if (onRow.row >= 0)
                throw LtError(QStringLiteral("第%1行的条码“%2”已被%3使用，条码不能重复，请修改。")
                                  .arg(onRow.row + 1)
                                  .arg(barcode, variantName(code, holder.color, holder.size)));
            continue;
        }
        seen.insert(barcode, &v);
    }
    // Second pass: barcodes held by other styles. Only rows from the grid are tested, so a stored
    // variant no row rewrites is never blamed. SpCode <> ? leaves out this style's own stored
    // rows, which the first pass already covered with their planned values.
    for (const Planned &v : variants) {
        const QString barcode = v.barcode.trimmed();
        if (barcode.isEmpty() || v.row < 0)
            continue;
        QSqlQuery q = dm.exec(QStringLiteral("SELECT SpCode, SpColor, SpSize FROM ZlSpInfo_2 WHERE SpSn = ? AND SpCode <> ?")
                + dm.dialect().top(1),
            { barcode, code });
        if (q.next()) {
            throw LtError(QStringLiteral("第%1行的条码“%2”已被%3使用，条码不能重复，请修改。")
                              .arg(v.row + 1)
                              .arg(barcode,
                                  variantName(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())));
        }
    }
}

} // namespace

const QString &ruleText(BarcodeRule rule)
{
    // None, and any value not listed, falls through to kNone.
    switch (rule) {
    case BarcodeRule::StyleColorSize:
        return kStyleColorSize;
    case BarcodeRule::StyleSizeColor:
        return kStyleSizeColor;
    case BarcodeRule::None:
        break;
    }
    return kNone;
}

QStringList ruleTexts()
{
    return { kNone, kStyleColorSize, kStyleSizeColor };
}

BarcodeRule ruleOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t == kStyleColorSize)
        return BarcodeRule::StyleColorSize;
    if (t == kStyleSizeColor)
        return BarcodeRule::StyleSizeColor;
    return BarcodeRule::None;
}

bool VariantRow::isComplete() const
{
    return !color.trimmed().isEmpty() && !size.trimmed().isEmpty() && !myCode.trimmed().isEmpty();
}

void makeCodes(VariantRow &row, BarcodeRule rule, const QString &styleCode)
{
    const QString style = styleCode.trimmed();
    switch (rule) {
    case BarcodeRule::None:
        // Under None the code is colour code then size code, and the barcode is cleared.
        row.myCode = row.colorCode + row.sizeCode;
        row.barcode.clear();
        break;
    case BarcodeRule::StyleColorSize:
        row.myCode = row.colorCode + row.sizeCode;
        // Example: style "A100", colour code "01", size code "M". StyleColorSize gives code "01M"
        // and barcode "A10001M"; StyleSizeColor gives "M01" and "A100M01". With a blank style,
        // only the code changes.
        if (!style.isEmpty())
            row.barcode = style + row.myCode;
        break;
    case BarcodeRule::StyleSizeColor:
        row.myCode = row.sizeCode + row.colorCode;
        if (!style.isEmpty())
            row.barcode = style + row.myCode;
        break;
    }
}

void remakeCodes(QList<VariantRow> &rows, BarcodeRule rule, const QString &styleCode)
{
    for (VariantRow &r : rows) {
        // Rows missing a colour or a size keep their codes.
        if (!r.color.trimmed().isEmpty() && !r.size.trimmed().isEmpty())
            makeCodes(r, rule, styleCode);
    }
}

QList<VariantRow> combine(const QList<VariantRow> &rows, const QList<NamedCode> &colors,
    const QList<NamedCode> &sizes, BarcodeRule rule, const QString &styleCode)
{
    // Seeded with the existing rows, and extended as pairs are added, so repeated colours or sizes
    // in the inputs add nothing twice. Example: rows hold Red/M; colours Red, Blue and sizes M, L
    // add Red/L, Blue/M and Blue/L, in that order.
    QSet<QString> present;
    for (const VariantRow &r : rows)
        present.insert(pairKey(r.color, r.size));
    QList<VariantRow> added;
    for (const NamedCode &c : colors) {
        for (const NamedCode &s : sizes) {
            if (present.contains(pairKey(c.name, s.name)))
                continue;
            present.insert(pairKey(c.name, s.name));
            VariantRow r;
            r.color = c.name;
            r.colorCode = c.code;
            r.size = s.name;
            r.sizeCode = s.code;
            makeCodes(r, rule, styleCode);
            added << r;
        }
    }
    return added;
}

RowProblem checkRows(const QList<VariantRow> &rows)
{
    // Checks on the whole grid come first and report row -1.
    bool anyColor = false, anySize = false;
    for (const VariantRow &r : rows) {
        anyColor = anyColor || !r.color.trimmed().isEmpty();
        anySize = anySize || !r.size.trimmed().isEmpty();
    }
    if (!anyColor)
        return { QStringLiteral("颜色不能为空，请在表格中选择该商品该有的颜色。") };
    if (!anySize)
        return { QStringLiteral("尺码不能为空，请在表格中选择该商品该有的尺码。") };
    QHash<QString, int> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const VariantRow &r = rows.at(i);
        const bool color = !r.color.trimmed().isEmpty(), size = !r.size.trimmed().isEmpty();
        // Stops at the first problem, top to bottom; a row with neither colour nor size counts as
        // blank. A row with colour and size but no code passes here, while insert and update skip
        // it because isComplete also needs the code.
        if (color && !size)
            return { QStringLiteral("第%1行的尺码不能为空，请选择。").arg(i + 1), i };
        if (size && !color)
            return { QStringLiteral("第%1行的颜色不能为空，请选择。").arg(i + 1), i };
        if (!color)
            continue;
        // The same colour and size twice would be one variant stored twice.
        const QString key = pairKey(r.color, r.size);
        if (seen.contains(key))
            return { QStringLiteral("第%1行与第%2行的颜色尺码相同，请修改。").arg(i + 1).arg(seen.value(key) + 1), i };
        seen.insert(key, i);
    }
    return {};
}

Style load(const Tdm &dm, const QString &code)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpCode, IMCode, SpName, SpDw, SpNote, SpState, SpSnKj, JZ, SpPinPai, "
                                         "SpPrice, SpOutPrice, SpPosPrice, ClassID, OperMan FROM ZlSpInfo WHERE SpCode = ?"),
        { code });
    // A missing style throws, so callers never receive an empty Style.
    if (!q.next())
        throw LtError(QStringLiteral("该商品资料已不存在。"));
    Style s;
    s.code = q.value(0).toString().trimmed();
    s.imCode = q.value(1).toString().trimmed();
    s.name = q.value(2).toString().trimmed();
    s.unit = q.value(3).toString().trimmed();
    s.note = q.value(4).toString().trimmed();
    s.state = q.value(5).toString().trimmed();
    s.rule = q.value(6).toString().trimmed();
    s.season = q.value(7).toString().trimmed();
    s.brand = q.value(8).toString().trimmed();
    s.price = Money::fromVariant(q.value(9));
    s.outPrice = Money::fromVariant(q.value(10));
    s.posPrice = Money::fromVariant(q.value(11));
    s.classId = q.value(12).toInt();
    s.operMan = q.value(13).toString().trimmed();
    return s;
}

QList<VariantRow> variants(const Tdm &dm, const QString &code)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SH, SpColor, SpSize, MyCode, SpSn, SpHi, SpLow, ColorCode, SizeCode "
                                         "FROM ZlSpInfo_2 WHERE SpCode = ? ORDER BY SH, SpColor, SpSize"),
        { code });
    QList<VariantRow> rows;
    while (q.next()) {
        VariantRow r;
        r.sh = q.value(0).toInt();
        r.color = q.value(1).toString().trimmed();
        r.size = q.value(2).toString().trimmed();
        r.myCode = q.value(3).toString().trimmed();
        r.barcode = q.value(4).toString().trimmed();
        // hi and low stay text, as the grid cells hold them; number() turns them back into numbers
        // on save.
        r.hi = Money::fromVariant(q.value(5)).toString();
        r.low = Money::fromVariant(q.value(6)).toString();
        r.colorCode = q.value(7).toString().trimmed();
        r.sizeCode = q.value(8).toString().trimmed();
        rows << r;
    }
    return rows;
}

void insert(Tdm &dm, const Style &style, const QList<VariantRow> &rows, const QDateTime &now)
{
    const QString code = style.code.trimmed();
    // The barcode check runs inside the transaction, before any write.
    Transaction t(dm.db(), dm.dialect());
    QList<Planned> planned;
    for (int i = 0; i < rows.size(); ++i) {
        const VariantRow &r = rows.at(i);
        // Only complete rows are checked and stored; each keeps its grid index for messages.
        if (r.isComplete())
            planned.append({ i, r.color, r.size, r.barcode });
    }
    checkBarcodes(dm, code, planned);
    QVariantList values = styleValues(style, now);
    // After styleValues' fourteen come SpCode and InputDate (now), sixteen in all, matching the
    // placeholders; SpKg and SpSN are written as empty literals.
    values << code << Sql::bindable(now);
    dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (%1, LastModDate, OperMan, SpCode, InputDate, SpKg, SpSN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')")
                .arg(kStyleFields),
        values);
    // Numbering restarts at 1 and counts only complete rows. Example: rows 0 and 2 complete, row 1
    // blank, so they get SH 1 and 2.
    int sh = 0;
    for (const VariantRow &r : rows) {
        if (r.isComplete())
            insertVariant(dm, code, r, ++sh);
    }
    t.commit();
}

void update(Tdm &dm, const Style &style, const QList<VariantRow> &rows, const QDateTime &now)
{
    const QString code = style.code.trimmed();
    Transaction t(dm.db(), dm.dialect());
    QVariantList values = styleValues(style, now);
    values << code;
    // Replacing each comma gives "IMCode = ?, SpName = ?, …, LastModDate = ?, OperMan"; the format
    // string adds the last " = ?". values then ends with the code for the WHERE.
    QString assignments = kStyleFields + QStringLiteral(", LastModDate, OperMan");
    assignments.replace(QStringLiteral(","), QStringLiteral(" = ?,"));
    try {
        // Deleted by another station meanwhile: its variants must not come back without it.
        Sql::execAffecting(dm.db(), QStringLiteral("UPDATE ZlSpInfo SET %1 = ? WHERE SpCode = ?").arg(assignments), values);
    } catch (const RowCountError &) {
        // A RowCountError from execAffecting is taken to mean the style row is gone; no variant
        // has been written yet.
        throw LtError(QStringLiteral("该商品资料已被其他用户删除，不能保存。"));
    }

    // What is stored now: the variants by SH, SH by colour and size, and the highest SH.
    QMap<int, Planned> storedBySh;
    // Maps each colour and size pair to its SH; if one pair is stored twice, the row read last
    // wins.
    QHash<QString, int> stored;
    int maxSh = 0;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SH, SpColor, SpSize, SpSn FROM ZlSpInfo_2 WHERE SpCode = ?"), { code });
    while (q.next()) {
        const int sh = q.value(0).toInt();
        // Row -1 marks a stored variant no grid row rewrites yet. SpSn is kept untrimmed;
        // checkBarcodes trims it.
        storedBySh.insert(sh, { -1, q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString() });
        stored.insert(pairKey(q.value(1).toString(), q.value(2).toString()), sh);
        maxSh = std::max(maxSh, sh);
    }
    // Where each complete row goes: back to the variant it was loaded from; a new row
    // naming a colour and size still stored for a row cleared meanwhile takes that
    // variant over instead of duplicating it; otherwise the next free SH.
    QSet<int> claimed;
    for (const VariantRow &r : rows) {
        // First reserves every SH a row still owns, so the takeover below never grabs a variant
        // whose own row brings it back.
        if (r.isComplete() && r.sh > 0 && storedBySh.contains(r.sh))
            claimed.insert(r.sh);
    }
    struct Write
    {
        int sh;
        int row;
        VariantRow r;
    };
    QList<Write> writes;
    for (int i = 0; i < rows.size(); ++i) {
        const VariantRow &r = rows.at(i);
        if (!r.isComplete())
            continue;
        // Example: stored SH 1 Red/M and SH 2 Red/L. The user cleared the Red/L row and added a
        // new Red/L row (sh 0). SH 2 is unclaimed, so the new row takes SH 2 rather than becoming
        // SH 3.
        int sh = r.sh > 0 && storedBySh.contains(r.sh) ? r.sh : 0;
        if (sh == 0) {
            const int cleared = stored.value(pairKey(r.color, r.size), 0);
            if (cleared > 0 && !claimed.contains(cleared)) {
                sh = cleared;
                claimed.insert(cleared);
            }
        }
        // New SHs continue above the highest stored SH, so an SH is never shared with a kept
        // variant.
        writes.append({ sh > 0 ? sh : ++maxSh, i, r });
    }

    // The variants as they will be stored.
    QMap<int, Planned> planned = storedBySh;
    for (const Write &w : writes)
        planned.insert(w.sh, { w.row, w.r.color.trimmed(), w.r.size.trimmed(), w.r.barcode });
    QSet<QString> keptKeys;
    for (const Planned &p : std::as_const(planned))
        keptKeys.insert(pairKey(p.color, p.size));
    // Documents, till receipts and stock name a variant by its colour and size: a used
    // variant whose colour or size would vanish keeps them.
    for (const Write &w : writes) {
        const auto old = storedBySh.constFind(w.sh);
        // Skips new SHs and rewrites whose old pair survives somewhere in the planned set, as when
        // two rows swap Red/M and Red/L. Only a pair that would vanish is probed across the line
        // tables and StockInfo.
        if (old == storedBySh.constEnd() || keptKeys.contains(pairKey(old->color, old->size)))
            continue;
        QList<Place> places = kLinePlaces;
        places << kStockPlace;
        const QString place = usedIn(dm, places, QStringLiteral("SpCode = ? AND SpColor = ? AND SpSize = ?"),
            { code, old->color, old->size });
        if (!place.isEmpty())
            throw LtError(QStringLiteral("第%1行的颜色尺码“%2/%3”已被%4使用，不能修改。")
                              .arg(w.row + 1)
                              .arg(old->color, old->size, place));
    }
    // Stored variants no row rewrites enter with row -1; checkBarcodes decides on which row their
    // clashes are reported.
    checkBarcodes(dm, code, planned.values());

    // Rewritten as a whole, so rows that swapped colours or sizes never meet their
    // old selves on the key midway.
    for (const Write &w : writes) {
        // All deletes run before any insert. Example: SH 1 Red/M and SH 2 Red/L swap, and deleting
        // both first means inserting SH 1 as Red/L never meets the old SH 2 row.
        if (storedBySh.contains(w.sh))
            dm.exec(QStringLiteral("DELETE FROM ZlSpInfo_2 WHERE SpCode = ? AND SH = ?"), { code, w.sh });
    }
    // Rows are inserted with their assigned SH; stored variants no row rewrites stay untouched.
    for (const Write &w : writes)
        insertVariant(dm, code, w.r, w.sh);
    t.commit();
}

QString styleInUse(const Tdm &dm, const QString &code)
{
    // Any line of any listed document for the style refuses; stock rows are not probed here.
    if (!usedIn(dm, kLinePlaces, QStringLiteral("SpCode = ?"), { code }).isEmpty())
        return QStringLiteral("该款号已有其它颜色尺码的商品在出入库单据中使用，请在下面表格中右键删除具体颜色尺码的商品。");
    return {};
}

QString variantInUse(const Tdm &dm, const QString &code, const QString &color, const QString &size)
{
    // Only document lines are consulted for a single variant, not stock rows.
    if (!usedIn(dm, kLinePlaces, QStringLiteral("SpCode = ? AND SpColor = ? AND SpSize = ?"), { code, color, size })
             .isEmpty())
        return QStringLiteral("该颜色尺码的商品已经在出入库单据中使用，不能删除。");
    return {};
}

void removeStyle(Tdm &dm, const QString &code)
{
    Transaction t(dm.db(), dm.dialect());
    // Variants go first, then the style row, both in one transaction.
    dm.exec(QStringLiteral("DELETE FROM ZlSpInfo_2 WHERE SpCode = ?"), { code });
    dm.exec(QStringLiteral("DELETE FROM ZlSpInfo WHERE SpCode = ?"), { code });
    t.commit();
}

void removeVariant(Tdm &dm, const QString &code, const QString &color, const QString &size)
{
    // Runs without a Transaction of its own and removes every stored row of that colour and size
    // for the style.
    dm.exec(QStringLiteral("DELETE FROM ZlSpInfo_2 WHERE SpCode = ? AND SpColor = ? AND SpSize = ?"),
        { code, color, size });
}

} // namespace Goods
