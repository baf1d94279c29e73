#pragma once

#include "ledgers.h"
#include "money.h"

#include <QDate>
#include <QList>
#include <QString>

class Tdm;

// The statement a wholesaler sends a partner for one period: what was owed at its
// start, every document and every receipt (payment) of the period in date order with
// the running balance, and what is owed at its end. Documents (issues, opening
// balances) raise the balance, returns lower it, audited receipts (payments) lower it.
namespace PartnerStatement {

struct Line
{
    QDate date;
    QString billCode;
    QString billType;
    QString note;
    Money due;     // what the document adds (a return: negative)
    Money settled; // what the receipt (payment) took off
    Money balance; // after this line
};

struct Statement
{
    Ledgers::Side side = Ledgers::Side::Receivable;
    QString unitCode, theUnit;
    QDate from, to;
    Money opening;
    Money totalDue, totalSettled;
    Money closing;
    QList<Line> lines;
};

Statement build(Tdm &dm, Ledgers::Side side, const QString &unitCode, const QDate &from, const QDate &to);

// The partner's name, as its documents or the partner list have it.
QString partnerName(Tdm &dm, const QString &unitCode);

} // namespace PartnerStatement
