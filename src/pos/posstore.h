#pragma once

#include "lterror.h"
#include "posticket.h"

#include <QDateTime>
#include <QList>
#include <optional>

class Tdm;

// The ticket could not be stored as asked: settled or deleted on another till,
// or already in the state the list asked for.
class PosStateError : public LtError
{
public:
    using LtError::LtError;
};

// A suspended ticket as the recall chooser lists it.
struct PosSuspended
{
    QString billCode;
    QDate dDate;
    QString unitCode;
    QString theUnit;
};

// Storing, recalling, settling and un-settling POS tickets (SXPOS, SXPOS_2). A
// settled ticket's lines are taken out of its warehouse through the posting
// routine, in the same transaction as the ticket.
namespace PosStore {

inline const QString Header = QStringLiteral("SXPOS");
inline const QString Lines = QStringLiteral("SXPOS_2");
inline const QString Prefix = QStringLiteral("POS");
inline const QString Note = QStringLiteral("前台POS销售");

// The next number as the register shows it before the sale is stored.
QString nextCode(Tdm &dm, const QDate &today = QDate::currentDate());

// Suspends (settle false, money 0) or settles the ticket, in one transaction: a new
// ticket takes its number inside the transaction (returned, and set on the
// ticket); a recalled one changes only while it is still unsettled and the
// version recalled (ticket.rowVer), else PosStateError(SettledElsewhere) and
// nothing is written. Settling posts the lines out of the ticket's warehouse.
QString save(Tdm &dm, PosTicket &ticket, bool settle, const Money &moneyTaken, const QString &operatorName,
             const QDateTime &now = QDateTime::currentDateTime());

// A stored ticket for the register in edit mode; nothing when there is no such row.
std::optional<PosTicket> load(Tdm &dm, const QString &billCode);
// Unsettled tickets, oldest first.
QList<PosSuspended> suspended(Tdm &dm);
bool isSettled(Tdm &dm, const QString &billCode);
// A stored ticket's amount due (BillYsMoney).
Money amountDue(Tdm &dm, const QString &billCode);

// Deletes one line of a recalled ticket at once and rewrites the ticket's totals
// from the lines left; refused once the ticket is settled or changed by another
// till since it was recalled (`rowVer`). Returns the ticket's new version.
int deleteLine(Tdm &dm, const QString &billCode, const PosLine &line, int rowVer);

// The list page: settling records the amount due as money taken; un-settling puts
// the lines back and the money taken to 0; deleting (unsettled only) takes the
// lines with the header. Each exactly-one-row from the expected state.
void settleStored(Tdm &dm, const QString &billCode, const QDateTime &now = QDateTime::currentDateTime());
void unsettleStored(Tdm &dm, const QString &billCode, const QDateTime &now = QDateTime::currentDateTime());
// Deleting names the version the list shows (RowVer).
void deleteStored(Tdm &dm, const QString &billCode, int rowVer);

// The customer's discount factor: CusPrice, 0 when empty, 1 without a customer row.
Money customerDiscount(Tdm &dm, const QString &cusCode);
// Customer name of a code (for the picker's result); empty when unknown.
QString customerName(Tdm &dm, const QString &cusCode);

// The goods a scan names: the exact barcode through its index first, then the
// barcode, goods code or name containing the text.
QList<Pickers::GoodsRow> lookup(Tdm &dm, const QString &text);

// Warehouses "ID)CKName" in id order.
QStringList warehouses(Tdm &dm);

} // namespace PosStore
