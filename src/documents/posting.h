#pragma once

#include "documentkinds.h"
#include "lterror.h"
#include "money.h"

#include <QList>
#include <QString>

class Tdm;

// One change of a stock row: the quantity on hand and, for kinds that enter the
// cost base, the cost quantity and money.
struct StockMove
{
    int stockId = 0;
    QString spCode, spColor, spSize;
    Money qty;
    bool changesCost = false;
    Money cosQty, money;
    int line = 0; // SH of the document line, for messages
};

// Why a posting was refused.
class PostingError : public LtError
{
public:
    enum Reason { NotFound, AlreadyAudited, AlreadyUnaudited, Settled, StockShort };
    PostingError(Reason reason, const QString &message) : LtError(message), m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// Stock posting: the one routine behind the editor's audit, the list pages'
// audit and un-audit, and (through apply) transfers, stock-takes and POS
// settlement. A bill's stock effect exists exactly while it is audited.
namespace Posting {

// Audits a stored, unaudited bill: IsSH and SHMan change from the unaudited state
// only, the header's totals are taken from the stored lines, and the stored lines
// post to the stored warehouse(s), in one transaction. PostingError(AlreadyAudited)
// when another station audited it first. A deadlock with another station is retried.
void audit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName);
// Reverses the audit: refused while a settlement names the bill (Settled, with the
// kind's message) or when it is not audited (AlreadyUnaudited).
void unaudit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName);

// Flips IsSH (and SHMan) from the expected state inside the caller's transaction:
// exactly one row, else PostingError (NotFound, AlreadyAudited, AlreadyUnaudited
// with the kind's list message). Stock posting and settlement both start here.
void changeState(Tdm &dm, const DocumentKind &k, const QString &code, bool audit, const QString &operatorName);

// The moves of a stored bill's lines; `sign` +1 audit, -1 un-audit. A transfer
// receives (with cost) into InCK and sends from OutCK.
QList<StockMove> movesOf(Tdm &dm, const DocumentKind &kind, const QString &billCode, int sign);

// Applies moves inside the caller's transaction: one UPSERT per stock key, taken
// in (warehouse, key by code point) order, the one order of every posting path, so
// two stations posting the same goods never deadlock. With IfZeroStock /
// NoOutStock set, moves that would take a key below zero (respectively issue from
// a key at or below zero) are refused, every such line named at once; the check
// reads the row its own UPSERT locked, and the refusal is thrown for the caller's
// transaction to roll back.
void apply(Tdm &dm, const QList<StockMove> &moves);

// Sales lines (SXCH_2, SXTH_2, SXPOS_2) keep the moving-average cost price of their
// goods code in `stockId` as the bill is audited or settled: the cost base of every
// colour and size of the code there, 0 when it has none. Inside the caller's
// transaction, before the bill's own stock change.
void recordCostPrice(Tdm &dm, const QString &linesTable, const QString &billCode, int stockId);

// Whether a sales receipt (SXSK_2) or purchase payment (JHFK_2) line names the bill.
bool CheckSXSKBill(Tdm &dm, const QString &billCode);
bool CheckJHFKBill(Tdm &dm, const QString &billCode);

} // namespace Posting
