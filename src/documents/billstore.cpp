/*
 * Stores bills in their kind's header and line tables. Column lists are built from the bill
 * according to the kind's flags and line layout, and load reads the same columns back. saveNew
 * inserts under a generated code. saveEdited, deleteBill and deleteLine first pass through
 * takeVersion, a guarded UPDATE that changes the header only while it still holds the loaded
 * RowVer and is unaudited; each runs in a transaction that retryConflicts may rerun. BulkWriter
 * inserts bills under codes the caller supplies, reusing one prepared statement per table and
 * column set.
 */
#include "billstore.h"

#include "billtotals.h"
#include "schema.h"
#include "settledlines.h"
#include "tdm.h"

#include <QHash>

#include <QSqlRecord>

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// Every text column is written trimmed; load trims again on reading.
QVariant text(const QString &s) { return s.trimmed(); }

// The header columns a save writes, for the kind's table.
Columns headerColumns(const Bill &bill)
{
    const DocumentKind &k = bill.kind();
    const BillHeader &h = bill.header;
    Columns c;
    // Every kind writes the date, its own man and note columns; their names come from the kind.
    c << qMakePair(QStringLiteral("dDate"), QVariant(h.dDate)) << qMakePair(k.manColumn, text(h.man))
      << qMakePair(k.noteColumn, text(h.note));
    if (!k.remarkColumn.isEmpty())
        c << qMakePair(k.remarkColumn, text(h.remark));
    if (k.isMoney()) {
        // A negative bankId means no account: a typed null integer is written instead of the
        // number.
        c << qMakePair(QStringLiteral("BankID"), h.bankId >= 0 ? QVariant(h.bankId) : QVariant(QMetaType(QMetaType::Int)))
          << qMakePair(QStringLiteral("BankName"), text(h.bankName))
          << qMakePair(QStringLiteral("BankCode"), text(h.bankCode));
        // A receipt's total is its GetedMoney (amount received); income and expense keep BillMoney.
        if (k.layout == LineLayout::Settlement)
            c << qMakePair(QStringLiteral("UnitCode"), text(h.unitCode)) << qMakePair(QStringLiteral("TheUnit"), text(h.theUnit))
              << qMakePair(QStringLiteral("GetedMoney"), QVariant::fromValue(h.billMoney));
        else
            c << qMakePair(QStringLiteral("BillMoney"), QVariant::fromValue(h.billMoney));
        // Money kinds stop here, with no partner, warehouse or quantity columns.
        return c;
    }
    if (k.partnered) {
        c << qMakePair(QStringLiteral("UnitCode"), text(h.unitCode)) << qMakePair(QStringLiteral("TheUnit"), text(h.theUnit))
          << qMakePair(QStringLiteral("UnitAddr"), text(h.unitAddr)) << qMakePair(QStringLiteral("UnitPhone"), text(h.unitPhone))
          << qMakePair(QStringLiteral("UnitMan"), text(h.unitMan)) << qMakePair(QStringLiteral("DBillCode"), text(h.dBillCode))
          << qMakePair(QStringLiteral("NotGetMoney"), QVariant::fromValue(h.notGetMoney))
          << qMakePair(QStringLiteral("FpCode"), text(h.fpCode))
          << qMakePair(QStringLiteral("IsFp"), QVariant(!h.fpCode.trimmed().isEmpty()));
    }
    if (k.hasInOutType)
        c << qMakePair(QStringLiteral("InOutType"), text(h.inOutType));
    // A transfer writes both warehouses, every other kind a single CKid.
    if (k.isTransfer()) {
        c << qMakePair(QStringLiteral("OutCK"), QVariant(h.outCk)) << qMakePair(QStringLiteral("InCK"), QVariant(h.inCk))
          << qMakePair(QStringLiteral("OutCKName"), text(h.outCkName)) << qMakePair(QStringLiteral("InCKName"), text(h.inCkName));
    } else {
        c << qMakePair(QStringLiteral("CKid"), QVariant(h.ckId)) << qMakePair(QStringLiteral("CKName"), text(h.ckName));
    }
    // The stock-take has no totals: its header's BillMoney and BillQty stay empty.
    if (k.layout != LineLayout::StockTake)
        c << qMakePair(QStringLiteral("BillMoney"), QVariant::fromValue(h.billMoney))
          << qMakePair(QStringLiteral("BillQty"), QVariant::fromValue(h.billQty));
    return c;
}

// The settlement and fee layouts reuse BillLine fields: item goes to BusBillCode or FeeName,
// spMoney to ThisGet or FeeMoney, spNote to GetNote or FeeNote. load maps them back the same way.
Columns lineColumns(LineLayout layout, const BillLine &l)
{
    Columns c;
    if (layout == LineLayout::Settlement) {
        c << qMakePair(QStringLiteral("SH"), QVariant(l.sh)) << qMakePair(QStringLiteral("BusBillCode"), text(l.item))
          << qMakePair(QStringLiteral("BillType"), text(l.itemType))
          << qMakePair(QStringLiteral("ThisGet"), QVariant::fromValue(l.spMoney))
          << qMakePair(QStringLiteral("GetNote"), text(l.spNote));
        return c;
    }
    if (layout == LineLayout::Fee) {
        c << qMakePair(QStringLiteral("SH"), QVariant(l.sh)) << qMakePair(QStringLiteral("FeeName"), text(l.item))
          << qMakePair(QStringLiteral("FeeMoney"), QVariant::fromValue(l.spMoney))
          << qMakePair(QStringLiteral("FeeNote"), text(l.spNote));
        return c;
    }
    c << qMakePair(QStringLiteral("SH"), QVariant(l.sh)) << qMakePair(QStringLiteral("SpCode"), text(l.spCode))
      << qMakePair(QStringLiteral("SpName"), text(l.spName)) << qMakePair(QStringLiteral("SpColor"), text(l.spColor))
      << qMakePair(QStringLiteral("SpSize"), text(l.spSize)) << qMakePair(QStringLiteral("SpKg"), text(l.spKg))
      << qMakePair(QStringLiteral("SpDw"), text(l.spDw)) << qMakePair(QStringLiteral("SpNote"), text(l.spNote))
      << qMakePair(QStringLiteral("SpQty"), QVariant::fromValue(l.spQty));
    // Goods layouts share the columns above. Priced adds JK and JKPrice, StockTake writes the
    // counted and system quantities instead of price and money, and any other layout adds nothing.
    switch (layout) {
    case LineLayout::Priced:
        c << qMakePair(QStringLiteral("SpPrice"), QVariant::fromValue(l.spPrice))
          << qMakePair(QStringLiteral("JK"), QVariant::fromValue(l.jk))
          << qMakePair(QStringLiteral("JKPrice"), QVariant::fromValue(l.jkPrice))
          << qMakePair(QStringLiteral("SpMoney"), QVariant::fromValue(l.spMoney));
        break;
    case LineLayout::Plain:
        c << qMakePair(QStringLiteral("SpPrice"), QVariant::fromValue(l.spPrice))
          << qMakePair(QStringLiteral("SpMoney"), QVariant::fromValue(l.spMoney));
        break;
    case LineLayout::StockTake:
        c << qMakePair(QStringLiteral("SpPDQty"), QVariant::fromValue(l.spPdQty))
          << qMakePair(QStringLiteral("SpSysQty"), QVariant::fromValue(l.spSysQty));
        break;
    default:
        break;
    }
    return c;
}

// One placeholder per column in list order, so the values bind by position.
void insertRow(Tdm &dm, const QString &table, const Columns &columns)
{
    QStringList names, marks;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")),
                marks.join(QStringLiteral(", "))),
        values);
}

// Every line of a layout has the same columns: one statement, prepared once per save.
void insertLines(Tdm &dm, const Bill &bill, const QString &code)
{
    // Prepared from the first line's columns, which holds because lineColumns depends on the
    // layout only. With no stored lines nothing is prepared or run. BillCode binds at 0 and column
    // i at i + 1.
    QSqlQuery q(dm.db());
    bool prepared = false;
    for (const BillLine &l : bill.storedLines()) {
        const Columns c = lineColumns(bill.kind().layout, l);
        if (!prepared) {
            QStringList names{QStringLiteral("BillCode")}, marks{QStringLiteral("?")};
            for (const auto &column : c) {
                names << column.first;
                marks << QStringLiteral("?");
            }
            if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(bill.kind().lines, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
                throw DbError(q.lastError(), false);
            prepared = true;
        }
        q.bindValue(0, code);
        for (int i = 0; i < c.size(); ++i)
            q.bindValue(i + 1, Sql::bindable(c.at(i).second));
        if (!q.exec())
            throw DbError(q.lastError(), false);
    }
}

// Why a write to a stored bill found no row of the version it named.
[[noreturn]] void refuseStale(Tdm &dm, const DocumentKind &k, const QString &code)
{
    // Reached only after the guarded UPDATE matched no row. An audited row gives AuditedMeanwhile;
    // a changed version or a vanished row gives ChangedElsewhere. Being noreturn, it lets
    // takeVersion's catch end without a value.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode = ?").arg(k.header), {code});
    if (q.next() && Sql::toBool(q.value(0)))
        throw BillChangedError(BillStoreMessages::AuditedMeanwhile);
    throw BillChangedError(BillStoreMessages::ChangedElsewhere);
}

// Takes the stored bill for a write: the row still holds the version the window
// loaded and is unaudited. The guarded UPDATE is the lock (row lock on the server,
// the write transaction on SQLite) under which every later check of the write runs.
// Returns the bill's new version.
int takeVersion(Tdm &dm, const DocumentKind &k, const QString &code, int loaded, const Columns &more = {})
{
    // The values follow the statement's placeholders: the new RowVer, each extra column, then the
    // code and the loaded version for the WHERE clause. For example, with more holding dDate the
    // text reads "SET RowVer = ?, dDate = ? WHERE BillCode = ? AND …".
    const int version = RowVersion::next();
    QStringList sets{QStringLiteral("RowVer = ?")};
    QVariantList values{version};
    for (const auto &[name, value] : more) {
        sets << name + QStringLiteral(" = ?");
        values << value;
    }
    values << code << loaded;
    try {
        Sql::execAffecting(dm.db(),
            QStringLiteral("UPDATE %1 SET %2 WHERE BillCode = ? AND %3 AND %4")
                .arg(k.header, sets.join(QStringLiteral(", ")), RowVersion::Matches, BillStore::unauditedCondition(dm)),
            values);
    } catch (const RowCountError &) {
        // The missing row count is turned into the reason the row no longer matched.
        refuseStale(dm, k, code);
    }
    return version;
}

// Texts longer than their column: named before any SQL runs, the same on both backends.
std::optional<BillProblem> tooLong(const TableDef &table, const Columns &columns, int line, int row)
{
    for (const auto &[name, value] : columns) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const ColumnDef *c = table.column(name);
        const int width = c && c->type == ColumnType::Text ? c->width : 0;
        const int length = int(value.toString().size());
        if (width <= 0 || length <= width)
            continue;
        const QString title = BillStore::fieldTitle(name);
        const QString message = line > 0 ? BillStoreMessages::LineTextTooLong.arg(line).arg(title).arg(width).arg(length)
                                         : BillStoreMessages::TextTooLong.arg(title).arg(width).arg(length);
        return BillProblem{line > 0 ? BillProblem::Lines : BillProblem::Text, message, row};
    }
    return std::nullopt;
}

// A column the table lacks reads as an empty string, so one reader serves every kind.
QString str(const QSqlRecord &r, const char *name)
{
    const int i = r.indexOf(QString::fromLatin1(name));
    return i < 0 ? QString() : r.value(i).toString().trimmed();
}

// An empty name also gives an empty string, for kind columns some kinds leave empty, such as
// remarkColumn.
QString str(const QSqlRecord &r, const QString &name)
{
    const int i = r.indexOf(name);
    return i < 0 || name.isEmpty() ? QString() : r.value(i).toString().trimmed();
}

// blank tells a null or whitespace cell from a stored zero, so an empty cell can come back empty.
Money num(const QSqlRecord &r, const char *name, bool *blank = nullptr)
{
    const int i = r.indexOf(QString::fromLatin1(name));
    const QVariant v = i < 0 ? QVariant() : r.value(i);
    if (blank)
        *blank = v.isNull() || v.toString().trimmed().isEmpty();
    return Money::fromVariant(v);
}

// -1 for a missing or null column, the same "none" that headerColumns writes as null for bankId.
int integer(const QSqlRecord &r, const char *name)
{
    const int i = r.indexOf(QString::fromLatin1(name));
    return i < 0 || r.value(i).isNull() ? -1 : r.value(i).toInt();
}

} // namespace

namespace BillStore {

QString unauditedCondition(const Tdm &dm)
{
    // Null counts as unaudited too; the false literal comes from the dialect because backends
    // spell booleans differently.
    return QStringLiteral("(IsSH = %1 OR IsSH IS NULL)").arg(dm.dialect().boolLiteral(false));
}

bool exists(Tdm &dm, BillKind kind, const QString &billCode)
{
    // An invalid scalar is read as "no row".
    return dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BillCode = ?").arg(documentKind(kind).header),
                 {billCode.trimmed()})
        .isValid();
}

int version(Tdm &dm, BillKind kind, const QString &billCode)
{
    return RowVersion::of(
        dm.scalar(QStringLiteral("SELECT RowVer FROM %1 WHERE BillCode = ?").arg(documentKind(kind).header), {billCode.trimmed()}));
}

bool isAudited(Tdm &dm, BillKind kind, const QString &billCode)
{
    return Sql::toBool(dm.scalar(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode = ?").arg(documentKind(kind).header),
        {billCode.trimmed()}));
}

std::optional<Bill> load(Tdm &dm, BillKind kind, const QString &billCode)
{
    const DocumentKind &k = documentKind(kind);
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE BillCode = ?").arg(k.header), {billCode.trimmed()});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    Bill bill(kind);
    BillHeader &h = bill.header;
    // The stored code, not the argument, is used to fetch the lines below.
    h.billCode = str(r, "BillCode");
    h.dDate = Sql::toDateTime(r.value(QStringLiteral("dDate"))).date();
    h.man = str(r, k.manColumn);
    h.note = str(r, k.noteColumn);
    h.remark = str(r, k.remarkColumn);
    if (k.partnered) {
        h.unitCode = str(r, "UnitCode");
        h.theUnit = str(r, "TheUnit");
        h.unitAddr = str(r, "UnitAddr");
        h.unitPhone = str(r, "UnitPhone");
        h.unitMan = str(r, "UnitMan");
        h.dBillCode = str(r, "DBillCode");
        h.fpCode = str(r, "FpCode");
        h.notGetMoney = num(r, "NotGetMoney");
        h.getedMoney = num(r, "GetedMoney");
    }
    if (k.hasInOutType)
        h.inOutType = str(r, "InOutType");
    if (k.isTransfer()) {
        h.inCk = integer(r, "InCK");
        h.outCk = integer(r, "OutCK");
        h.inCkName = str(r, "InCKName");
        h.outCkName = str(r, "OutCKName");
    } else {
        h.ckId = integer(r, "CKid");
        h.ckName = str(r, "CKName");
    }
    h.billMoney = num(r, "BillMoney");
    h.billQty = num(r, "BillQty");
    if (k.isMoney()) {
        h.bankId = integer(r, "BankID");
        h.bankName = str(r, "BankName");
        h.bankCode = str(r, "BankCode");
        if (k.layout == LineLayout::Settlement)
            h.billMoney = h.getedMoney;
    }
    h.isSh = Sql::toBool(r.value(QStringLiteral("IsSH")));
    h.shMan = str(r, "SHMan");
    h.operMan = str(r, "OperMan");
    h.inputDate = Sql::toDateTime(r.value(QStringLiteral("InputDate")));
    h.lastDate = Sql::toDateTime(r.value(QStringLiteral("LastDate")));
    h.rowVer = RowVersion::of(r.value(QStringLiteral("RowVer")));

    // Drops whatever lines the new Bill starts with, so only stored lines follow.
    bill.lines.clear();
    QSqlQuery lq = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE BillCode = ? ORDER BY SH ASC").arg(k.lines), {h.billCode});
    while (lq.next()) {
        const QSqlRecord lr = lq.record();
        BillLine l;
        l.sh = lr.value(QStringLiteral("SH")).toInt();
        l.spCode = str(lr, "SpCode");
        l.spName = str(lr, "SpName");
        l.spColor = str(lr, "SpColor");
        l.spSize = str(lr, "SpSize");
        l.spKg = str(lr, "SpKg");
        l.spDw = str(lr, "SpDw");
        l.spNote = str(lr, "SpNote");
        l.spQty = num(lr, "SpQty", &l.qtyBlank);
        l.spPrice = num(lr, "SpPrice", &l.priceBlank);
        l.jk = num(lr, "JK", &l.jkBlank);
        l.jkPrice = num(lr, "JKPrice");
        l.spMoney = num(lr, "SpMoney", &l.moneyBlank);
        l.spPdQty = num(lr, "SpPDQty", &l.pdQtyBlank);
        l.spSysQty = num(lr, "SpSysQty");
        // These layouts overwrite spMoney and spNote from their own columns; the goods columns
        // read above are absent there and come back empty.
        if (k.layout == LineLayout::Settlement) {
            l.item = str(lr, "BusBillCode");
            l.itemType = str(lr, "BillType");
            l.spMoney = num(lr, "ThisGet", &l.moneyBlank);
            l.spNote = str(lr, "GetNote");
        } else if (k.layout == LineLayout::Fee) {
            l.item = str(lr, "FeeName");
            l.spMoney = num(lr, "FeeMoney", &l.moneyBlank);
            l.spNote = str(lr, "FeeNote");
        }
        bill.lines << l;
    }
    // Amounts are matched to lines by SH; a line with no answering row keeps itemKnown unset.
    if (k.layout == LineLayout::Settlement) {
        // The items' amounts as they are now: an audited receipt shows them with its own lines settled.
        QSqlQuery aq = dm.exec(SettledLines::select(kind, QStringLiteral("SH, ItemMoney, ItemDiscount, ItemDue, ItemGeted, ItemOpen"))
                                   + QStringLiteral(" WHERE BillCode = ?"),
            {h.billCode});
        while (aq.next()) {
            const int sh = aq.value(0).toInt();
            if (aq.value(1).isNull()) // the item is gone: the line cannot be saved again as it is
                continue;
            // Every line with that SH gets the amounts, not only the first.
            for (BillLine &l : bill.lines) {
                if (l.sh != sh)
                    continue;
                l.itemMoney = Money::fromVariant(aq.value(1));
                l.itemDiscount = Money::fromVariant(aq.value(2));
                l.itemDue = Money::fromVariant(aq.value(3));
                l.itemGeted = Money::fromVariant(aq.value(4));
                l.itemOpen = Money::fromVariant(aq.value(5));
                l.itemKnown = true;
            }
        }
    }
    bill.ensureRows(50);
    return bill;
}

std::optional<BillProblem> checkTexts(const Bill &bill)
{
    const DocumentKind &k = bill.kind();
    const TableDef *header = Schema::findTable(k.header);
    const TableDef *lines = Schema::findTable(k.lines);
    Q_ASSERT(header && lines);
    if (auto problem = tooLong(*header, headerColumns(bill), 0, -1))
        return problem;
    for (int i = 0; i < bill.lines.size(); ++i) {
        const BillLine &l = bill.lines.at(i);
        if (l.filled())
            if (auto problem = tooLong(*lines, lineColumns(k.layout, l), l.sh, i))
                return problem;
    }
    return std::nullopt;
}

std::optional<BillProblem> checkStorable(const Bill &bill)
{
    // Numbers are checked before texts; only the first problem is reported.
    if (auto problem = bill.validateNumbers())
        return problem;
    return checkTexts(bill);
}

QString fieldTitle(const QString &column)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("unitcode"), QStringLiteral("往来单位编码")}, {QStringLiteral("theunit"), QStringLiteral("往来单位名称")},
        {QStringLiteral("unitaddr"), QStringLiteral("联系地址")}, {QStringLiteral("unitphone"), QStringLiteral("联系电话")},
        {QStringLiteral("unitman"), QStringLiteral("联系人")}, {QStringLiteral("dbillcode"), QStringLiteral("订货单号")},
        {QStringLiteral("fpcode"), QStringLiteral("发票号码")}, {QStringLiteral("inouttype"), QStringLiteral("类型")},
        {QStringLiteral("ckname"), QStringLiteral("仓库")}, {QStringLiteral("outckname"), QStringLiteral("调出仓库")},
        {QStringLiteral("inckname"), QStringLiteral("调入仓库")}, {QStringLiteral("bankname"), QStringLiteral("帐户名称")},
        {QStringLiteral("bankcode"), QStringLiteral("帐号")}, {QStringLiteral("spcode"), QStringLiteral("商品编码")},
        {QStringLiteral("spname"), QStringLiteral("商品名称")}, {QStringLiteral("spcolor"), QStringLiteral("颜色")},
        {QStringLiteral("spsize"), QStringLiteral("尺码")}, {QStringLiteral("spkg"), QStringLiteral("规格型号")},
        {QStringLiteral("spdw"), QStringLiteral("单位")}, {QStringLiteral("spnote"), QStringLiteral("备注")},
        {QStringLiteral("busbillcode"), QStringLiteral("业务单号")}, {QStringLiteral("billtype"), QStringLiteral("单据类型")},
        {QStringLiteral("getnote"), QStringLiteral("备注")}, {QStringLiteral("feename"), QStringLiteral("项目名称")},
        {QStringLiteral("feenote"), QStringLiteral("备注")},
    };
    // Matching ignores case, so "SpNote" finds the "spnote" entry. Table entries take precedence
    // over the suffix rules below.
    const QString key = column.toLower();
    if (const auto it = titles.constFind(key); it != titles.constEnd())
        return *it;
    // The kinds' own columns: 经手人 (JhMan, SXMan …), 摘要说明 (JhNote …), 备注 (RKRemark …).
    if (key.endsWith(QLatin1String("man")))
        return QStringLiteral("经手人");
    if (key.endsWith(QLatin1String("remark")))
        return QStringLiteral("备注");
    if (key.endsWith(QLatin1String("note")))
        return QStringLiteral("摘要说明");
    return column;
}

QString saveNew(Tdm &dm, Bill &bill, const QString &operatorName, const QDateTime &now)
{
    const DocumentKind &k = bill.kind();
    // The stored totals are those of recalc, and a failing check throws before anything is
    // written.
    bill.recalc();
    if (const auto problem = checkStorable(bill))
        throw LtError(problem->message);
    const CodeRule rule{CodeRule::Bill, k.header, QStringLiteral("BillCode"), k.prefix};
    const int version = RowVersion::next();
    const QString code = dm.saveWithNewCode(rule, [&](const QString &c) {
        Columns cols = headerColumns(bill);
        cols.prepend(qMakePair(QStringLiteral("BillCode"), QVariant(c)));
        cols << qMakePair(QStringLiteral("OperMan"), QVariant(operatorName)) << qMakePair(QStringLiteral("InputDate"), QVariant(now))
             << qMakePair(QStringLiteral("LastDate"), QVariant(now)) << qMakePair(QStringLiteral("IsSH"), QVariant(false))
             << qMakePair(QStringLiteral("RowVer"), QVariant(version));
        // Partnered goods kinds start with nothing received and not settled.
        if (k.partnered && !k.isMoney())
            cols << qMakePair(QStringLiteral("GetedMoney"), QVariant::fromValue(Money())) << qMakePair(QStringLiteral("IsOver"), QVariant(false));
        insertRow(dm, k.header, cols);
        insertLines(dm, bill, c);
    }, now.date());
    // The bill's header is updated only after saveWithNewCode returned, so a failed save leaves it
    // as it was.
    bill.header.billCode = code;
    bill.header.operMan = operatorName;
    bill.header.inputDate = now;
    bill.header.lastDate = now;
    bill.header.isSh = false;
    bill.header.rowVer = version;
    return code;
}

void saveEdited(Tdm &dm, Bill &bill, const QString &operatorName, const QDateTime &now)
{
    const DocumentKind &k = bill.kind();
    const QString code = bill.header.billCode.trimmed();
    // The recalculated copy is written. The caller's bill receives only the new version, date and
    // operator, and only once the transaction has committed.
    Bill computed = bill;
    computed.recalc();
    if (const auto problem = checkStorable(computed))
        throw LtError(problem->message);
    int version = 0;
    // The whole transaction runs inside retryConflicts, so a rerun starts again from takeVersion
    // and takes a fresh version.
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        Columns cols = headerColumns(computed);
        cols << qMakePair(QStringLiteral("OperMan"), QVariant(operatorName)) << qMakePair(QStringLiteral("LastDate"), QVariant(now));
        // The header's new values ride on the guarded UPDATE, so they land only while the loaded
        // version still holds.
        version = takeVersion(dm, k, code, bill.header.rowVer, cols);
        // The stored lines become exactly the grid's: a row the user emptied is not kept.
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode = ?").arg(k.lines), {code});
        insertLines(dm, computed, code);
        tr.commit();
    });
    bill.header.rowVer = version;
    bill.header.lastDate = now;
    bill.header.operMan = operatorName;
}

void deleteBill(Tdm &dm, BillKind kind, const QString &billCode, int rowVer)
{
    const DocumentKind &k = documentKind(kind);
    const QString code = billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // Locked first, then checked: a receipt or payment naming the bill, audited or
        // not, would be left settling nothing.
        takeVersion(dm, k, code, rowVer);
        // Only kinds that name a settling table check it, and one row is enough to refuse.
        if (!k.settledBy.isEmpty()
            && dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BusBillCode = ?").arg(k.settledBy) + dm.dialect().top(1), {code})
                   .isValid())
            throw BillChangedError(BillStoreMessages::NamedBySettlement);
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode = ?").arg(k.header), {code});
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode = ?").arg(k.lines), {code});
        tr.commit();
    });
}

int deleteLine(Tdm &dm, BillKind kind, const QString &billCode, int sh, int rowVer)
{
    const DocumentKind &k = documentKind(kind);
    const QString code = billCode.trimmed();
    int version = 0;
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // The returned version lets the caller keep writing the same bill without reloading it.
        version = takeVersion(dm, k, code, rowVer);
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode = ? AND SH = ?").arg(k.lines), {code, sh});
        // Recomputes the header's totals within the same transaction, after the line is gone.
        BillTotals::refresh(dm, k.header, code);
        tr.commit();
    });
    return version;
}

} // namespace BillStore

namespace BillStore {

BulkWriter::BulkWriter(Tdm &dm)
    : m_dm(dm)
{
}

QSqlQuery &BulkWriter::statement(const QString &table, const QStringList &names)
{
    // Keyed by table and column list, for example "T:BillCode,dDate", so lines of one layout share
    // a statement.
    const QString key = table + QLatin1Char(':') + names.join(QLatin1Char(','));
    std::unique_ptr<QSqlQuery> &q = m_statements[key];
    if (q)
        return *q;
    q = std::make_unique<QSqlQuery>(m_dm.db());
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    if (!q->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
        const QSqlError error = q->lastError();
        // operator[] created an empty slot above; erasing it makes the next call prepare again
        // instead of returning an unprepared statement.
        m_statements.erase(key);
        throw DbError(error, false);
    }
    return *q;
}

void BulkWriter::insert(Bill &bill, const QString &code, const QString &operatorName, const QDateTime &now)
{
    const DocumentKind &k = bill.kind();
    // Unlike saveNew, nothing is checked and no code is generated; the caller supplies a code and
    // the surrounding transaction.
    bill.recalc();
    // The same columns and values as saveNew's.
    Columns cols = headerColumns(bill);
    cols.prepend(qMakePair(QStringLiteral("BillCode"), QVariant(code)));
    const int version = RowVersion::next();
    cols << qMakePair(QStringLiteral("OperMan"), QVariant(operatorName)) << qMakePair(QStringLiteral("InputDate"), QVariant(now))
         << qMakePair(QStringLiteral("LastDate"), QVariant(now)) << qMakePair(QStringLiteral("IsSH"), QVariant(false))
         << qMakePair(QStringLiteral("RowVer"), QVariant(version));
    if (k.partnered && !k.isMoney())
        cols << qMakePair(QStringLiteral("GetedMoney"), QVariant::fromValue(Money())) << qMakePair(QStringLiteral("IsOver"), QVariant(false));

    const auto run = [&](const QString &table, const Columns &c) {
        QStringList names;
        for (const auto &column : c)
            names << column.first;
        QSqlQuery &q = statement(table, names);
        for (int i = 0; i < c.size(); ++i)
            q.bindValue(i, Sql::bindable(c.at(i).second));
        if (!q.exec())
            throw DbError(q.lastError(), m_dm.dialect().isUniqueViolation(q.lastError()));
    };
    run(k.header, cols);
    for (const BillLine &l : bill.storedLines()) {
        Columns c = lineColumns(k.layout, l);
        c.prepend(qMakePair(QStringLiteral("BillCode"), QVariant(code)));
        run(k.lines, c);
    }
    // The header fields are set only after every insert succeeded.
    bill.header.billCode = code;
    bill.header.operMan = operatorName;
    bill.header.inputDate = now;
    bill.header.lastDate = now;
    bill.header.isSh = false;
    bill.header.rowVer = version;
}

} // namespace BillStore
