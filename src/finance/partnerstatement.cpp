/*
 * Builds a partner's statement for one period from two sources: the open-item ledger rows up to
 * the period's end and the audited receipt or payment headers. Rows dated before the period's
 * first day fold into the opening amount, documents adding and receipts subtracting. The remaining
 * rows become entries. They are sorted by day, then documents before receipts, then bill code, and
 * walked once to give each line its running balance and to sum the period's totals. The partner's
 * name comes from the partner list, or else from the first ledger row that carries one.
 */
#include "partnerstatement.h"

#include "tdm.h"

#include <QSqlQuery>
#include <algorithm>

namespace PartnerStatement {

namespace {

// A statement line plus the keys it sorts by; only the date part of when is compared, so the time
// of day never orders two entries.
struct Entry
{
    QDateTime when;
    int order; // documents before receipts on the same day
    Line line;
};

} // namespace

QString partnerName(Tdm &dm, const QString &unitCode)
{
    // The code is trimmed before the lookup; an unknown code gives an empty name.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT CusName FROM ZlCustom WHERE CusCode = ?"), {unitCode.trimmed()});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

Statement build(Tdm &dm, Ledgers::Side side, const QString &unitCode, const QDate &from, const QDate &to)
{
    Statement s;
    s.side = side;
    s.unitCode = unitCode.trimmed();
    s.theUnit = partnerName(dm, s.unitCode);
    s.from = from;
    s.to = to;
    // Midnight on the first day: anything strictly earlier belongs to the opening amount, not to a
    // line.
    const QDateTime start(from, QTime(0, 0));

    QList<Entry> entries;
    // Only the end date and the partner bound the ledger query, because items from before the
    // period are still needed to compute the opening amount.
    Ledgers::Filter f;
    f.to = to;
    f.unitCode = s.unitCode;
    const Condition items = Ledgers::items(dm, side, f, false);
    QSqlQuery q = dm.exec(QStringLiteral("SELECT dDate, BillCode, BillType, Note, YMoney, TheUnit FROM (%1) st").arg(items.sql),
                          items.values);
    while (q.next()) {
        const QDateTime when = q.value(0).toDateTime();
        const Money due = Money::fromVariant(q.value(4));
        // When the partner list had no name, the first ledger row that names the partner supplies
        // it.
        if (s.theUnit.isEmpty())
            s.theUnit = q.value(5).toString().trimmed();
        // For example, with a period starting on the 1st, a document from the previous day at
        // 10:00 only adds its amount to the opening and produces no line.
        if (when < start) {
            s.opening += due;
            continue;
        }
        // A document line carries only its due amount; settled stays zero and balance is filled by
        // the walk below.
        entries.append({when, 0, {when.date(), q.value(1).toString().trimmed(), q.value(2).toString(),
                                  q.value(3).toString().trimmed(), due, {}, {}}});
    }

    const bool r = side == Ledgers::Side::Receivable;
    // Only audited receipts (IsSH true) count. The bound is midnight after the last day, so any
    // time on that day is included. Receivable reads SXSK with SKNote; payable reads JHFK with
    // FKNote.
    QSqlQuery p = dm.exec(QStringLiteral("SELECT dDate, BillCode, %1, GetedMoney FROM %2 WHERE UnitCode = ? AND IsSH = %3 "
                                         "AND dDate < ?")
                              .arg(r ? QStringLiteral("SKNote") : QStringLiteral("FKNote"),
                                   r ? QStringLiteral("SXSK") : QStringLiteral("JHFK"), dm.dialect().boolLiteral(true)),
                          {s.unitCode, QDateTime(to.addDays(1), QTime(0, 0))});
    while (p.next()) {
        const QDateTime when = p.value(0).toDateTime();
        const Money amount = Money::fromVariant(p.value(3));
        if (when < start) {
            s.opening -= amount;
            continue;
        }
        // A receipt line gets the fixed receipt or payment title as its type and only a settled
        // amount.
        entries.append({when, 1, {when.date(), p.value(1).toString().trimmed(),
                                  r ? QStringLiteral("销售收款单") : QStringLiteral("采购付款单"),
                                  p.value(2).toString().trimmed(), {}, amount, {}}});
    }

    // Being stable, the sort keeps the query order among entries that tie on day, kind and bill
    // code.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.when.date() != b.when.date())
            return a.when.date() < b.when.date();
        if (a.order != b.order)
            return a.order < b.order;
        return a.line.billCode < b.line.billCode;
    });
    // Worked example: opening 100, then a document due 50 and a receipt of 30 on the same day give
    // balances of 150 and then 120, so the closing amount is 120.
    Money balance = s.opening;
    for (Entry &e : entries) {
        balance += e.line.due - e.line.settled;
        e.line.balance = balance;
        s.totalDue += e.line.due;
        s.totalSettled += e.line.settled;
        s.lines.append(e.line);
    }
    s.closing = balance;
    return s;
}

} // namespace PartnerStatement
