/*
 * Audits and un-audits goods documents and moves their stock. post runs one transaction:
 * changeState flips IsSH, guarded by the current state, followed by the settlement check, the
 * totals refresh, cost price recording for sales, and then the stock movement. When either stock
 * guard setting is on, movesOf reads each line into signed StockMoves, and apply sums them per key
 * and upserts them one key at a time, reading back the count to refuse shortages. Otherwise
 * postStored has the database sum and upsert in one statement. Both paths touch StockInfo rows in
 * warehouse, code, color, size order, comparing texts by code point.
 */
#include "posting.h"

#include "billstore.h"
#include "billtotals.h"
#include "condition.h"
#include "tdm.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using Key = std::tuple<int, QString, QString, QString>;

// Warehouse, then the key's texts by code point: the order in which every posting
// path (and the database's own, through Dialect::binaryOrder) takes stock rows.
struct KeyOrder
{
    // Returns -1, 0 or 1 by Unicode code point rather than by raw UTF-16 unit. When one text is a
    // prefix of the other, the shorter comes first.
    static int compare(const QString &a, const QString &b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
            if (x == y)
                continue;
            // UTF-16 order differs from code-point order only where surrogates (code
            // points above U+FFFF) meet U+E000..U+FFFF: move the surrogates after them.
            const auto point = [](char16_t c) -> unsigned {
                // For example, U+FF01 against the high surrogate 0xD83D: raw units put the
                // surrogate first, but mapped they become 0xF701 and 0xF83D, so the character
                // above U+FFFF sorts after, as its code point does. The two mapped ranges do not
                // overlap.
                return c >= 0xD800 && c <= 0xDFFF ? c + 0x2000u : c >= 0xE000 ? c - 0x800u : c;
            };
            return point(x) < point(y) ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    // Strict weak order for apply's std::map: the warehouse number, then code, color and size, the
    // same order as postStored's ORDER BY.
    bool operator()(const Key &a, const Key &b) const
    {
        if (std::get<0>(a) != std::get<0>(b))
            return std::get<0>(a) < std::get<0>(b);
        if (const int c = compare(std::get<1>(a), std::get<1>(b)))
            return c < 0;
        if (const int c = compare(std::get<2>(a), std::get<2>(b)))
            return c < 0;
        return compare(std::get<3>(a), std::get<3>(b)) < 0;
    }
};

// The net change of one stock key. lines keeps each bill line number once, in first-seen order,
// for the shortage message.
struct Sum
{
    Money qty, cosQty, money;
    bool changesCost = false;
    QList<int> lines;
};

// True when some row of the given settlement lines table names the trimmed bill number; one row is
// enough, hence top(1).
bool settled(Tdm &dm, const QString &table, const QString &billCode)
{
    return dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BusBillCode = ?").arg(table) + dm.dialect().top(1),
                 {billCode.trimmed()})
        .isValid();
}

} // namespace

namespace Posting {

// Sets IsSH and SHMan in one guarded UPDATE. An audit matches only a bill in BillStore's unaudited
// state and an un-audit only one with IsSH true, so a repeated request matches no row.
void changeState(Tdm &dm, const DocumentKind &k, const QString &code, bool audit, const QString &operatorName)
{
    const QString from = audit ? BillStore::unauditedCondition(dm)
                               : QStringLiteral("IsSH = %1").arg(dm.dialect().boolLiteral(true));
    try {
        Sql::execAffecting(dm.db(),
            QStringLiteral("UPDATE %1 SET IsSH = ?, SHMan = ? WHERE BillCode = ? AND %2").arg(k.header, from),
            {audit, operatorName, code});
    } catch (const RowCountError &) {
        // Looked up only after the update fails, to tell a deleted bill from one already in the
        // requested state. The latter's messages come from the kind's list texts.
        if (!BillStore::exists(dm, k.kind, code))
            throw PostingError(PostingError::NotFound, QStringLiteral("找不到单据“%1”，它可能已被删除。").arg(code));
        if (audit)
            throw PostingError(PostingError::AlreadyAudited, k.list.alreadyAudited);
        throw PostingError(PostingError::AlreadyUnaudited, k.list.alreadyUnaudited);
    }
}

} // namespace Posting

namespace {

// The stored lines of a bill posted by the database itself: one UPSERT, the lines
// summed per stock key and taken in (warehouse, key) order, the key in code-point
// order on every backend, so every posting path locks stock rows in one order. A
// transfer's two sides are one pass too. The same result as apply(movesOf(...)),
// without carrying every line through the program.
void postStored(Tdm &dm, const DocumentKind &k, const QString &code, int sign)
{
    // A transfer has two warehouses, read as InCK then OutCK; other kinds have one CKid.
    QSqlQuery h = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode = ?")
                              .arg(k.isTransfer() ? QStringLiteral("InCK, OutCK") : QStringLiteral("CKid"), k.header),
        {code});
    if (!h.next())
        throw PostingError(PostingError::NotFound, QStringLiteral("找不到单据“%1”，它可能已被删除。").arg(code));
    const bool hasMoney = k.layout == LineLayout::Priced || k.layout == LineLayout::Plain;
    QStringList sides;
    QVariantList values;
    // Adds one grouped SELECT to the UNION, plus its two bound values in placeholder order: the
    // warehouse for CAST(? AS INTEGER), then the bill number for BillCode = ?.
    const auto side = [&](int stockId, int qtySign, bool cost) {
        // The negation is spliced in as text. Auditing an issue (sign +1, stockSign -1) gives " *
        // -1"; un-auditing it gives +1 and no factor.
        const QString factor = qtySign < 0 ? QStringLiteral(" * -1") : QString();
        const QString qty = QStringLiteral("ROUND(CAST(SUM(SpQty) AS NUMERIC)%1, 4)").arg(factor);
        const QString money = hasMoney ? QStringLiteral("ROUND(CAST(SUM(SpMoney) AS NUMERIC)%1, 4)").arg(factor)
                                       : QStringLiteral("CAST(0 AS NUMERIC)");
        // Lines are grouped by trimmed code, color and size, with a blank color or size counting
        // as ''. Lines with a blank code are skipped, as in movesOf. A side without cost yields
        // NULL cost columns.
        sides << QStringLiteral("SELECT CAST(? AS INTEGER) AS StockID, TRIM(SpCode) AS SpCode, COALESCE(TRIM(SpColor), '') AS SpColor, "
                                "COALESCE(TRIM(SpSize), '') AS SpSize, %1 AS SpCount, %2 AS SpCosQty, %3 AS SpMoney "
                                "FROM %4 WHERE BillCode = ? AND TRIM(SpCode) <> '' "
                                "GROUP BY TRIM(SpCode), COALESCE(TRIM(SpColor), ''), COALESCE(TRIM(SpSize), '')")
                     .arg(qty, cost ? qty : QStringLiteral("CAST(NULL AS NUMERIC)"), cost ? money : QStringLiteral("CAST(NULL AS NUMERIC)"), k.lines);
        values << stockId << code;
    };
    // The receiving side (InCK) takes the bill's sign and changes cost; the sending side (OutCK)
    // takes the opposite sign without cost.
    if (k.isTransfer()) {
        side(h.value(0).toInt(), sign, true);
        side(h.value(1).toInt(), -sign, false);
    } else {
        side(h.value(0).toInt(), sign * k.stockSign, k.changesCost);
    }
    // The WHERE 1 = 1 is the clause SQLite's upsert grammar needs after INSERT ... SELECT, so that
    // ON CONFLICT is not read as part of the SELECT.
    const Dialect &d = dm.dialect();
    // A side without cost (an issue, a transfer's sending side) leaves the cost
    // columns as they are; a row it makes has them empty.
    dm.exec(QStringLiteral(
                "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) "
                "SELECT StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney FROM (%1) moves WHERE 1 = 1 "
                "ORDER BY StockID, %2, %3, %4 "
                "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET "
                "SpCount = ROUND(COALESCE(StockInfo.SpCount, 0) + excluded.SpCount, 4), "
                "SpCosQty = CASE WHEN excluded.SpCosQty IS NULL THEN StockInfo.SpCosQty "
                "ELSE ROUND(COALESCE(StockInfo.SpCosQty, 0) + excluded.SpCosQty, 4) END, "
                "SpMoney = CASE WHEN excluded.SpMoney IS NULL THEN StockInfo.SpMoney "
                "ELSE ROUND(COALESCE(StockInfo.SpMoney, 0) + excluded.SpMoney, 4) END")
                .arg(sides.join(QStringLiteral(" UNION ALL ")), d.binaryOrder(QStringLiteral("SpCode")),
                     d.binaryOrder(QStringLiteral("SpColor")), d.binaryOrder(QStringLiteral("SpSize"))),
        values);
}

// Shared body of audit and unaudit. Each call of the lambda opens its own Transaction and commits
// only at its end, so any throw leaves before commit.
void post(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName, bool audit)
{
    const DocumentKind &k = documentKind(kind);
    const QString code = billCode.trimmed();
    // A money document's audit moves its account and items: only the settlement routine may flip it.
    if (k.isMoney())
        throw LtError(QStringLiteral("“%1”不能在此审核。").arg(k.title));
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // The guarded state change locks the bill; what is checked after it stays true until commit.
        Posting::changeState(dm, k, code, audit, operatorName);
        // Checked after changeState, so the lock taken there holds while a receipt or payment line
        // is looked for.
        if (!audit && !k.settledBy.isEmpty() && settled(dm, k.settledBy, code))
            throw PostingError(PostingError::Settled, k.settledMessage);
        // What is receivable or payable is what the lines say.
        if (audit)
            BillTotals::refresh(dm, k.header, code);
        // Sales and sales returns store each line's warehouse average cost. Because this runs
        // before the stock step, the average does not yet include this bill's own movement.
        if (audit && (kind == BillKind::SXCH || kind == BillKind::SXTH))
            Posting::recordCostPrice(dm, k.lines, code, dm.scalar(QStringLiteral("SELECT CKid FROM %1 WHERE BillCode = ?").arg(k.header), {code}).toInt());
        // With a guard on, the per-line path is needed so a shortage can name lines and amounts;
        // otherwise postStored writes the same stock in a single statement.
        if (k.postsStock()) {
            // The stock guards need every key's sum before anything is written.
            if (dm.settings().ifZeroStock == 1 || dm.settings().noOutStock == 1)
                Posting::apply(dm, Posting::movesOf(dm, k, code, audit ? +1 : -1));
            else
                postStored(dm, k, code, audit ? +1 : -1);
        }
        tr.commit();
    });
}

// For example, code A01, color 红, size M gives "A01 红/M".
QString keyText(const Key &key)
{
    return QStringLiteral("%1 %2/%3").arg(std::get<1>(key), std::get<2>(key), std::get<3>(key));
}

QString linesText(const QList<int> &lines)
{
    QStringList parts;
    for (int l : lines)
        parts << QString::number(l);
    return QStringLiteral("第%1行").arg(parts.join(QStringLiteral("、")));
}

} // namespace

namespace Posting {

// Sets each line's CostPrice to the warehouse's SpMoney over SpCosQty for the line's code, summed
// across all its colors and sizes and rounded to 4 places. A code with no stock row gets NULL from
// the subquery.
void recordCostPrice(Tdm &dm, const QString &linesTable, const QString &billCode, int stockId)
{
    const QString t = Condition::checkedColumn(linesTable);
    dm.exec(QStringLiteral("UPDATE %1 SET CostPrice = (SELECT ROUND(%2, 4) FROM StockInfo s "
                           "WHERE s.StockID = ? AND s.SpCode = TRIM(%1.SpCode)) WHERE BillCode = ?")
                .arg(t, Dialect::ratio(QStringLiteral("SUM(s.SpMoney)"), QStringLiteral("SUM(s.SpCosQty)"))),
        {stockId, billCode.trimmed()});
}

// Whether a receipt line (SXSK_2) names the bill; CheckJHFKBill does the same for payment lines.
bool CheckSXSKBill(Tdm &dm, const QString &billCode) { return settled(dm, QStringLiteral("SXSK_2"), billCode); }
bool CheckJHFKBill(Tdm &dm, const QString &billCode) { return settled(dm, QStringLiteral("JHFK_2"), billCode); }

void audit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName)
{
    post(dm, kind, billCode, operatorName, true);
}

void unaudit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName)
{
    post(dm, kind, billCode, operatorName, false);
}

// Reads the bill's lines in SH order into signed moves. For example, auditing a receipt of 5 with
// stockSign +1 gives qty 5, and un-auditing it gives -5.
QList<StockMove> movesOf(Tdm &dm, const DocumentKind &k, const QString &billCode, int sign)
{
    const QString code = billCode.trimmed();
    QList<int> warehouses;
    QSqlQuery h = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode = ?")
                              .arg(k.isTransfer() ? QStringLiteral("InCK, OutCK") : QStringLiteral("CKid"), k.header),
        {code});
    if (!h.next())
        throw PostingError(PostingError::NotFound, QStringLiteral("找不到单据“%1”，它可能已被删除。").arg(code));
    warehouses << h.value(0).toInt();
    if (k.isTransfer())
        warehouses << h.value(1).toInt();

    // SpMoney is selected only for priced and plain lines; stock-take moves carry no amount.
    const bool hasMoney = k.layout == LineLayout::Priced || k.layout == LineLayout::Plain;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SH, SpCode, SpColor, SpSize, SpQty%1 FROM %2 WHERE BillCode = ? ORDER BY SH")
                              .arg(hasMoney ? QStringLiteral(", SpMoney") : QString(), k.lines),
        {code});
    QList<StockMove> moves;
    while (q.next()) {
        StockMove m;
        m.line = q.value(0).toInt();
        m.spCode = q.value(1).toString().trimmed();
        m.spColor = q.value(2).toString().trimmed();
        m.spSize = q.value(3).toString().trimmed();
        if (m.spCode.isEmpty())
            continue;
        const Money qty = Money::fromVariant(q.value(4));
        const Money amount = hasMoney ? Money::fromVariant(q.value(5)) : Money();
        // A transfer line becomes two moves: a receipt into InCK carrying the line's money as
        // cost, and a count-only issue from OutCK.
        if (k.isTransfer()) {
            StockMove in = m;
            in.stockId = warehouses.at(0);
            in.qty = qty * Money(sign);
            in.changesCost = true;
            in.cosQty = in.qty;
            in.money = amount * Money(sign);
            StockMove out = m;
            out.stockId = warehouses.at(1);
            out.qty = -qty * Money(sign);
            moves << in << out;
        } else {
            m.stockId = warehouses.at(0);
            m.qty = qty * Money(sign * k.stockSign);
            m.changesCost = k.changesCost;
            if (m.changesCost) {
                m.cosQty = m.qty;
                m.money = amount * Money(sign * k.stockSign);
            }
            moves << m;
        }
    }
    return moves;
}

// Writes one upsert per stock key in KeyOrder and checks each key's resulting count against the
// stock guard settings.
void apply(Tdm &dm, const QList<StockMove> &moves)
{
    // One change per key, in key order.
    std::map<Key, Sum, KeyOrder> sums;
    for (const StockMove &m : moves) {
        // Moves of one key net out before writing, as with two lines of the same item. The key's
        // cost flag turns on if any of its moves has it.
        Sum &s = sums[Key{m.stockId, m.spCode, m.spColor, m.spSize}];
        s.qty += m.qty;
        if (m.changesCost) {
            s.changesCost = true;
            s.cosQty += m.cosQty;
            s.money += m.money;
        }
        if (m.line > 0 && !s.lines.contains(m.line))
            s.lines << m.line;
    }

    // The guards read what each UPSERT leaves: the row is locked by the write that
    // changed it, so two tills selling the last pieces cannot both pass.
    const bool noNegative = dm.settings().ifZeroStock == 1;
    const bool noIssueFromEmpty = dm.settings().noOutStock == 1;
    // The count-only upsert leaves SpCosQty and SpMoney unchanged on an existing row.
    const QString insert = QStringLiteral(
        "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET "
        "SpCount = ROUND(COALESCE(StockInfo.SpCount, 0) + excluded.SpCount, 4)");
    const QString withCost = insert
        + QStringLiteral(", SpCosQty = ROUND(COALESCE(StockInfo.SpCosQty, 0) + excluded.SpCosQty, 4), "
                         "SpMoney = ROUND(COALESCE(StockInfo.SpMoney, 0) + excluded.SpMoney, 4)");
    const QString returning = QStringLiteral(" RETURNING SpCount");
    // Both statements are prepared once and reused for every key; HighPrecision keeps the returned
    // counts from passing through double.
    QSqlQuery countOnly(dm.db()), costs(dm.db());
    countOnly.setNumericalPrecisionPolicy(QSql::HighPrecision);
    costs.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!countOnly.prepare(insert + returning))
        throw DbError(countOnly.lastError(), false);
    if (!costs.prepare(withCost + returning))
        throw DbError(costs.lastError(), false);
    QStringList shortLines;
    for (const auto &[key, s] : sums) {
        QSqlQuery &q = s.changesCost ? costs : countOnly;
        q.bindValue(0, std::get<0>(key));
        q.bindValue(1, std::get<1>(key));
        q.bindValue(2, std::get<2>(key));
        q.bindValue(3, std::get<3>(key));
        q.bindValue(4, s.qty.toSql());
        // A row first made by an issue has empty cost columns.
        q.bindValue(5, s.changesCost ? s.cosQty.toSql() : QVariant(QMetaType(QMetaType::QString)));
        q.bindValue(6, s.changesCost ? s.money.toSql() : QVariant(QMetaType(QMetaType::QString)));
        if (!q.exec())
            throw DbError(q.lastError(), false);
        // RETURNING gives the row's count after this upsert; if no row comes back, the key's own
        // change is taken as that count.
        const Money after = q.next() ? Money::fromVariant(q.value(0)) : s.qty;
        q.finish();
        // Only a net decrease is checked, and only when a guard is on.
        if (s.qty >= Money() || (!noNegative && !noIssueFromEmpty))
            continue;
        // The count before this bill. With 2 on hand and an issue of 3, after is -1 and s.qty is
        // -3, so onHand is 2, and the no-negative guard reports "库存 2，出库 3".
        const Money onHand = after - s.qty;
        const bool below = noNegative && after < Money();
        // An issue from 0 on hand fails under this guard. With only this guard on, 5 on hand and
        // an issue of 7 passes, leaving -2.
        const bool empty = noIssueFromEmpty && onHand <= Money();
        if (below || empty)
            shortLines << QStringLiteral("%1 %2：库存 %3，出库 %4")
                              .arg(linesText(s.lines), keyText(key), onHand.toString(), (-s.qty).toString());
    }
    if (!shortLines.isEmpty()) {
        // When both guards are on, the negative-stock heading covers every listed line.
        const QString head = noNegative ? QStringLiteral("以下商品库存不足，系统设置不允许负库存，不能执行此操作：")
                                        : QStringLiteral("以下商品库存小于等于零，系统设置不允许出库，不能执行此操作：");
        // Thrown inside the caller's transaction: its rollback undoes every UPSERT above.
        throw PostingError(PostingError::StockShort, head + QLatin1Char('\n') + shortLines.join(QLatin1Char('\n')));
    }
}

} // namespace Posting
