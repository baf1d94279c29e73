/*
 * Stores point-of-sale tickets as one SXPOS header row plus SXPOS_2 line rows, and keeps stock in
 * step with each ticket's settled state. save either inserts a new ticket under a freshly
 * generated code or rewrites a recalled one. load recalls a ticket along with its row version;
 * save, deleteLine and deleteStored require that version and replace it, so only one of two tills
 * writing the same recalled ticket succeeds. Stock leaves the warehouse only when a ticket is
 * settled (through save with settle, or through settleStored) and comes back in unsettleStored.
 * Writes to an existing ticket run in a Transaction inside Sql::retryConflicts, and a lost race
 * surfaces as a PosStateError carrying a message for the user.
 */
#include "posstore.h"

#include "billlookup.h"
#include "billstore.h"
#include "billtotals.h"
#include "posting.h"
#include "tdm.h"

#include <QSqlRecord>

namespace {

// Returns the condition text that selects tickets not yet settled; callers splice it into WHERE
// clauses after AND.
QString unsettled(Tdm &dm)
{
    return BillStore::unauditedCondition(dm);
}

QString settledCondition(Tdm &dm)
{
    return QStringLiteral("IsSH = %1").arg(dm.dialect().boolLiteral(true));
}

QVariant m(const Money &v) { return QVariant::fromValue(v); }

// Trimmed and never NULL: the key columns of lines and stock rows are NOT NULL,
// and a style without variants has an empty colour and size.
QString nn(const QString &s)
{
    // A null string would bind as SQL NULL, so it is replaced by an empty literal. For example, a
    // line whose colour was never set is stored as '' and still matches the variant key used in
    // deleteLine.
    const QString v = s.trimmed();
    return v.isNull() ? QStringLiteral("") : v;
}

void insertLines(Tdm &dm, const QString &code, const QList<PosLine> &lines)
{
    const QString sql = QStringLiteral(
        "INSERT INTO SXPOS_2 (BillCode, SpCode, SpSn, SpName, SpKg, SpColor, SpSize, SpDw, SpQty, SpPrice, JK, "
        "JKPrice, SpMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Runs one INSERT per line, in ticket order. Text fields pass through nn, and quantities and
    // prices are bound as Money values.
    for (const PosLine &l : lines)
        dm.exec(sql, {code, nn(l.spCode), nn(l.spSn), nn(l.spName), nn(l.spKg), nn(l.spColor), nn(l.spSize), nn(l.spDw),
                         m(l.qty), m(l.price), m(l.jk),
                         m(l.jkPrice), m(l.amount)});
}

// The stored lines of a ticket as stock moves out of (sign −1) or back into (+1)
// its warehouse; POS sales leave the cost columns alone.
QList<StockMove> storedMoves(Tdm &dm, const QString &code, int sign)
{
    // An invalid result is taken to mean there is no header with that code, and this is reported
    // before any line is read.
    const QVariant ck = dm.scalar(QStringLiteral("SELECT CKid FROM SXPOS WHERE BillCode = ?"), {code});
    if (!ck.isValid())
        throw PosStateError(QStringLiteral("找不到单据“%1”，它可能已被删除。").arg(code));
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpCode, SpColor, SpSize, SpQty FROM SXPOS_2 WHERE BillCode = ?"), {code});
    QList<StockMove> moves;
    while (q.next()) {
        StockMove mv;
        mv.stockId = ck.toInt();
        mv.spCode = nn(q.value(0).toString());
        mv.spColor = nn(q.value(1).toString());
        mv.spSize = nn(q.value(2).toString());
        // A line with no goods code moves no stock.
        if (mv.spCode.isEmpty())
            continue;
        // For example, SpQty 3 with sign −1 gives a move of −3.
        mv.qty = Money::fromVariant(q.value(3)) * Money(sign);
        moves << mv;
    }
    return moves;
}

// Takes a recalled ticket for a write: still the version recalled and unsettled.
void takeVersion(Tdm &dm, const QString &code, int loaded, int version)
{
    try {
        // RowVersion::Matches consumes the third parameter, so the row is stamped with the new
        // version only if it still carries `loaded` and is unsettled. Any other outcome arrives as
        // a RowCountError and is reported as settled elsewhere.
        Sql::execAffecting(dm.db(),
            QStringLiteral("UPDATE SXPOS SET RowVer = ? WHERE BillCode = ? AND %1 AND %2").arg(RowVersion::Matches, unsettled(dm)),
            {version, code, loaded});
    } catch (const RowCountError &) {
        throw PosStateError(PosMessages::SettledElsewhere);
    }
}

// The header columns the register writes on both insert and update.
QList<QPair<QString, QVariant>> headerValues(const PosTicket &t, bool settle, const Money &money,
                                              const QString &operatorName, const QDateTime &now)
{
    // A walk-in ticket is stored under the shared WalkInCode and WalkInName instead of its own
    // customer fields.
    const bool walkIn = t.isWalkIn();
    // Money taken is recorded only when settling; an unsettled save stores zero. BillCode,
    // InputDate, IsOver, IsPrint and RowVer are not in this list: the insert adds them, and an
    // update leaves InputDate, IsOver and IsPrint as they are.
    return {
        {QStringLiteral("dDate"), QVariant(t.dDate)},
        {QStringLiteral("SXMan"), t.cashier.trimmed()},
        {QStringLiteral("SxNote"), PosStore::Note},
        {QStringLiteral("GetedMoney"), m(settle ? money : Money())},
        {QStringLiteral("IsSH"), settle},
        {QStringLiteral("OperMan"), operatorName},
        {QStringLiteral("LastDate"), now},
        {QStringLiteral("CKid"), t.ckId},
        {QStringLiteral("CKName"), t.ckName.trimmed()},
        {QStringLiteral("BillYsMoney"), m(t.total())},
        {QStringLiteral("BillQty"), m(t.totalQty())},
        {QStringLiteral("UnitCode"), walkIn ? PosTicket::WalkInCode : t.unitCode.trimmed()},
        {QStringLiteral("TheUnit"), walkIn ? PosTicket::WalkInName : t.theUnit.trimmed()},
    };
}

} // namespace

namespace PosStore {

QString nextCode(Tdm &dm, const QDate &today)
{
    // Asks dm.GetBillCode for the next code in Header's BillCode column, using Prefix and the
    // given day. save itself gets its code from saveWithNewCode instead.
    return dm.GetBillCode(Header, QStringLiteral("BillCode"), Prefix, today);
}

QString save(Tdm &dm, PosTicket &ticket, bool settle, const Money &moneyTaken, const QString &operatorName,
             const QDateTime &now)
{
    // A missing bill code is allowed because an Add ticket receives its code during the insert.
    // Any other validation message aborts before anything is written.
    if (const QString why = ticket.validate(); !why.isEmpty() && why != PosMessages::NoBillCode)
        throw LtError(why);
    auto cols = headerValues(ticket, settle, moneyTaken, operatorName, now);
    // The ticket's own lines, keyed by variant: a second scan of a variant adds to its line.
    QList<StockMove> moves;
    // Each line becomes a stock move of minus its quantity in the ticket's warehouse. The moves
    // are always built, but they are applied only when settling.
    for (const PosLine &l : ticket.lines) {
        StockMove mv;
        mv.stockId = ticket.ckId;
        mv.spCode = nn(l.spCode);
        mv.spColor = nn(l.spColor);
        mv.spSize = nn(l.spSize);
        mv.qty = -l.qty;
        moves << mv;
    }

    // A fresh version is written with the header. The ticket takes this version only after the
    // write succeeds, so a failed save leaves the old rowVer in place for a retry.
    const int version = RowVersion::next();
    cols << qMakePair(QStringLiteral("RowVer"), QVariant(version));
    if (ticket.mode == PosTicket::Add) {
        const CodeRule rule{CodeRule::Bill, Header, QStringLiteral("BillCode"), Prefix};
        // saveWithNewCode calls the lambda with a candidate code c and returns the code that was
        // used. The insert therefore uses c everywhere and never ticket.billCode.
        const QString code = dm.saveWithNewCode(rule, [&](const QString &c) {
            QStringList names{QStringLiteral("BillCode"), QStringLiteral("InputDate"), QStringLiteral("IsOver"),
                              QStringLiteral("IsPrint")};
            // A new ticket starts as not over and not printed. InputDate is set only here, on
            // insert.
            QVariantList values{c, now, false, false};
            for (const auto &[name, value] : cols) {
                names << name;
                values << value;
            }
            QStringList marks;
            // Adds one ? per name. For example, the 4 fixed names plus the 14 header columns give
            // 18 placeholders.
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            dm.exec(QStringLiteral("INSERT INTO SXPOS (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
            insertLines(dm, c, ticket.lines);
            // Stock and cost are posted only when a ticket is settled as it is saved. An unsettled
            // ticket waits for settleStored or a later save that settles it.
            if (settle) {
                Posting::recordCostPrice(dm, Lines, c, ticket.ckId);
                Posting::apply(dm, moves);
            }
        }, now.date());
        ticket.billCode = code;
        ticket.rowVer = version;
        return code;
    }

    const QString code = ticket.billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        QStringList sets;
        QVariantList values;
        for (const auto &[name, value] : cols) {
            sets << name + QStringLiteral(" = ?");
            values << value;
        }
        // The parameters follow the order of the text: the SET values, then BillCode, then the
        // recalled version that RowVersion::Matches consumes.
        values << code << ticket.rowVer;
        // Only over the recalled version and from the unsettled state: of two tills
        // saving one recalled ticket, one wins.
        try {
            Sql::execAffecting(dm.db(),
                QStringLiteral("UPDATE SXPOS SET %1 WHERE BillCode = ? AND %2 AND %3")
                    .arg(sets.join(QStringLiteral(", ")), RowVersion::Matches, unsettled(dm)),
                values);
        } catch (const RowCountError &) {
            throw PosStateError(PosMessages::SettledElsewhere);
        }
        // The lines are replaced as a whole rather than compared one by one, so the stored lines
        // end up exactly as the ticket holds them.
        dm.exec(QStringLiteral("DELETE FROM SXPOS_2 WHERE BillCode = ?"), {code});
        insertLines(dm, code, ticket.lines);
        if (settle) {
            Posting::recordCostPrice(dm, Lines, code, ticket.ckId);
            Posting::apply(dm, moves);
        }
        tr.commit();
    });
    // This runs only after the transaction has committed. The ticket now carries the version that
    // its next write must match.
    ticket.rowVer = version;
    return code;
}

std::optional<PosTicket> load(Tdm &dm, const QString &billCode)
{
    const QString code = billCode.trimmed();
    QSqlQuery h = dm.exec(
        QStringLiteral("SELECT BillCode, dDate, SXMan, UnitCode, TheUnit, CKid, CKName, RowVer FROM SXPOS WHERE BillCode = ?"), {code});
    // A missing header returns nullopt rather than throwing an error.
    if (!h.next())
        return std::nullopt;
    PosTicket t;
    t.mode = PosTicket::Edit;
    t.billCode = h.value(0).toString().trimmed();
    t.dDate = Sql::toDateTime(h.value(1)).date();
    t.cashier = h.value(2).toString().trimmed();
    const QString unitCode = h.value(3).toString().trimmed();
    const QString theUnit = h.value(4).toString().trimmed();
    // A ticket stored under the walk-in name keeps the customer fields and jk of a new PosTicket.
    // For any other ticket, the customer's discount is read fresh from ZlCustom.
    if (theUnit != PosTicket::WalkInName) {
        t.unitCode = unitCode;
        t.theUnit = theUnit;
        t.jk = customerDiscount(dm, unitCode);
    }
    // A NULL warehouse reads as -1.
    t.ckId = h.value(5).isNull() ? -1 : h.value(5).toInt();
    t.ckName = h.value(6).toString().trimmed();
    t.rowVer = RowVersion::of(h.value(7));
    // Lines come back sorted by variant, not in the order they were entered. Their text fields are
    // not trimmed, unlike the header's.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpCode, SpSn, SpName, SpKg, SpColor, SpSize, SpDw, SpPrice, SpQty, JK, "
                                         "JKPrice, SpMoney FROM SXPOS_2 WHERE BillCode = ? ORDER BY SpCode, SpColor, SpSize"),
        {code});
    while (q.next()) {
        PosLine l;
        l.spCode = q.value(0).toString();
        l.spSn = q.value(1).toString();
        l.spName = q.value(2).toString();
        l.spKg = q.value(3).toString();
        l.spColor = q.value(4).toString();
        l.spSize = q.value(5).toString();
        l.spDw = q.value(6).toString();
        l.price = Money::fromVariant(q.value(7));
        l.qty = Money::fromVariant(q.value(8));
        l.jk = Money::fromVariant(q.value(9));
        l.jkPrice = Money::fromVariant(q.value(10));
        l.amount = Money::fromVariant(q.value(11));
        t.lines << l;
    }
    return t;
}

QList<PosSuspended> suspended(Tdm &dm)
{
    // Lists every unsettled ticket, ordered by code, with its code, date and customer.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode, dDate, UnitCode, TheUnit FROM SXPOS WHERE %1 ORDER BY BillCode")
                              .arg(unsettled(dm)));
    QList<PosSuspended> out;
    while (q.next())
        out << PosSuspended{q.value(0).toString().trimmed(), Sql::toDateTime(q.value(1)).date(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
    return out;
}

bool isSettled(Tdm &dm, const QString &billCode)
{
    return Sql::toBool(dm.scalar(QStringLiteral("SELECT IsSH FROM SXPOS WHERE BillCode = ?"), {billCode.trimmed()}));
}

Money amountDue(Tdm &dm, const QString &billCode)
{
    return Money::fromVariant(dm.scalar(QStringLiteral("SELECT BillYsMoney FROM SXPOS WHERE BillCode = ?"), {billCode.trimmed()}));
}

int deleteLine(Tdm &dm, const QString &billCode, const PosLine &line, int rowVer)
{
    const QString code = billCode.trimmed();
    // The new version is returned, and the caller must pass it as rowVer on its next write because
    // the old version no longer matches.
    const int version = RowVersion::next();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // Locked first (only the recalled, unsettled version), then the line goes and
        // the ticket's totals follow the lines left.
        takeVersion(dm, code, rowVer, version);
        // Removes every line of that variant, matched on the same nn-normalised key the lines were
        // inserted with.
        dm.exec(QStringLiteral("DELETE FROM SXPOS_2 WHERE BillCode = ? AND SpCode = ? AND SpColor = ? AND SpSize = ?"),
            {code, nn(line.spCode), nn(line.spColor), nn(line.spSize)});
        BillTotals::refresh(dm, Header, code);
        tr.commit();
    });
    return version;
}

void settleStored(Tdm &dm, const QString &billCode, const QDateTime &now)
{
    const QString code = billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        try {
            // This is guarded only by the unsettled condition, not by a row version, so settling
            // acts on whatever version is stored.
            Sql::execAffecting(dm.db(),
                QStringLiteral("UPDATE SXPOS SET IsSH = ?, LastDate = ? WHERE BillCode = ? AND %1").arg(unsettled(dm)),
                {true, now, code});
        } catch (const RowCountError &) {
            throw PosStateError(PosMessages::AlreadySettled);
        }
        // The amount due is what the lines say, and it becomes the money taken: the
        // register leaves BillMoney empty.
        BillTotals::refresh(dm, Header, code);
        // For example, a ticket whose refreshed BillYsMoney is NULL records 0 as the money taken.
        dm.exec(QStringLiteral("UPDATE SXPOS SET GetedMoney = COALESCE(BillYsMoney, 0) WHERE BillCode = ?"), {code});
        // The warehouse is read again from the header rather than passed in by the caller.
        Posting::recordCostPrice(dm, Lines, code,
            dm.scalar(QStringLiteral("SELECT CKid FROM SXPOS WHERE BillCode = ?"), {code}).toInt());
        // Stock leaves the warehouse according to the lines as stored, each quantity negated.
        Posting::apply(dm, storedMoves(dm, code, -1));
        tr.commit();
    });
}

void unsettleStored(Tdm &dm, const QString &billCode, const QDateTime &now)
{
    const QString code = billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        try {
            // Only a settled ticket can be unsettled. The money taken is cleared, and the stored
            // quantities return to stock with sign +1, mirroring settleStored.
            Sql::execAffecting(dm.db(),
                QStringLiteral("UPDATE SXPOS SET IsSH = ?, GetedMoney = 0, LastDate = ? WHERE BillCode = ? AND %1")
                    .arg(settledCondition(dm)),
                {false, now, code});
        } catch (const RowCountError &) {
            throw PosStateError(PosMessages::AlreadyUnsettled);
        }
        Posting::apply(dm, storedMoves(dm, code, +1));
        tr.commit();
    });
}

void deleteStored(Tdm &dm, const QString &billCode, int rowVer)
{
    const QString code = billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        try {
            // The header is removed only if the ticket is unsettled and still at the recalled
            // version. Its lines are deleted afterwards, inside the same transaction.
            Sql::execAffecting(dm.db(),
                QStringLiteral("DELETE FROM SXPOS WHERE BillCode = ? AND %1 AND %2").arg(RowVersion::Matches, unsettled(dm)),
                {code, rowVer});
        } catch (const RowCountError &) {
            // A failed delete is classified by reading IsSH again: a settled ticket gets
            // CannotDeleteSettled, and any other case gets ChangedElsewhere.
            if (isSettled(dm, code))
                throw PosStateError(PosMessages::CannotDeleteSettled);
            throw PosStateError(PosMessages::ChangedElsewhere);
        }
        dm.exec(QStringLiteral("DELETE FROM SXPOS_2 WHERE BillCode = ?"), {code});
        tr.commit();
    });
}

Money customerDiscount(Tdm &dm, const QString &cusCode)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT CusPrice FROM ZlCustom WHERE CusCode = ?"), {cusCode.trimmed()});
    // A customer code with no ZlCustom row gives 1; otherwise the stored CusPrice is returned.
    if (!q.next())
        return Money(1);
    return Money::fromVariant(q.value(0));
}

QString customerName(Tdm &dm, const QString &cusCode)
{
    // An unknown code yields an empty name.
    return dm.scalar(QStringLiteral("SELECT CusName FROM ZlCustom WHERE CusCode = ?"), {cusCode.trimmed()}).toString().trimmed();
}

QList<Pickers::GoodsRow> lookup(Tdm &dm, const QString &text)
{
    // Only the rows of the scan result are passed on.
    return BillLookup::scan(dm, text, Pickers::GoodsLookup::Pos).rows;
}

QStringList warehouses(Tdm &dm)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo ORDER BY ID"));
    QStringList out;
    // Each entry is the ID, a ')', then the trimmed name. For example, ID 2 named Main gives
    // "2)Main".
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(')') + q.value(1).toString().trimmed();
    return out;
}

} // namespace PosStore
