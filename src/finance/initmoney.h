#pragma once

#include "listquery.h"
#include "money.h"

#include <QDate>
#include <QString>

class Tdm;

// Opening balances (ZlInitMoney): what a partner owed, or was owed, when the shop
// started with the program. One balance per partner in all, receivable or payable;
// a balance counts as audited from the start and is settled by receipts (payments)
// like a document. Once a receipt (payment) line names it, it can no longer change.
namespace InitMoney {

enum Type { Receivable = 1, Payable = 2 };

struct Balance
{
    QString billCode;
    Type type = Receivable;
    QDate date;
    QString inMan;
    QString unitCode, theUnit;
    Money amount;
    QString note;
    // The stored row's version when loaded (RowVer); an edit writes over that version only.
    int rowVer = 0;
};

// What the editor's fields hold, as typed.
struct Inputs
{
    QString billCode, partner, inMan, amount;
};

QString prefix(Type type);
QString nextCode(Tdm &dm, Type type);

// The editor's checks in order; the warning of the first that fails, else empty.
// `adding`: a new balance, whose number must not be stored yet.
QString check(Tdm &dm, const Inputs &inputs, bool adding);

// The warning when `unitCode` already has an opening balance (other than `except`).
QString partnerTaken(Tdm &dm, const QString &unitCode, const QString &except = {});
// Why the balance can no longer be edited (or deleted): a receipt (payment) line names
// it, audited or not. Empty when it may change.
QString lockedReason(Tdm &dm, Type type, const QString &billCode, bool deleting);

// Stores a new balance under a fresh number, audited, with nothing settled; the
// partner check runs in the same transaction. Returns the number, or empty when the
// partner already has a balance (nothing stored).
QString add(Tdm &dm, const Balance &balance, const QString &operatorName);
// Rewrites a stored balance (not its number, input time or settled amount), when it
// is still the version loaded; `balance.rowVer` becomes the new one. Throws LtError
// with the reason when it is locked, changed meanwhile, or the partner has another
// balance; the row is locked before anything is checked.
void update(Tdm &dm, Balance &balance, const QString &operatorName);
// Deletes a balance; throws LtError with the reason when it is locked.
void remove(Tdm &dm, Type type, const QString &billCode);

// The list of one type, every column of the table.
ListQuery listQuery(Type type);
// One stored row as a balance; false when there is none.
bool load(Tdm &dm, const QString &billCode, Balance &out);

} // namespace InitMoney
