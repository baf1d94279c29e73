#pragma once

#include "documentkinds.h"
#include "money.h"

#include <QString>

class Tdm;

// Receipts, payments, income and expense: auditing settles the named items and
// moves the accounts in the same transaction; un-auditing reverses exactly that.
//
// The one routine behind the editors' audit and the list pages' audit and
// un-audit. The state changes only from the expected state (exactly one row,
// Posting::changeState), so a second audit from another station fails with the
// kind's already-audited message and moves nothing. The audit writes the header's
// total from the stored lines and moves the account by it; every named item must
// be audited and is locked by its own update. An audited bill cannot be edited, so
// the un-audit reverses exactly what the audit moved. Deadlocks are retried.
namespace Settlement {

// PostingError (NotFound, AlreadyAudited, AlreadyUnaudited) when the state is not
// the expected one; LtError when an item or the account no longer exists.
void audit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName);
void unaudit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName);

} // namespace Settlement

namespace SettlementMessages {
inline const QString ItemMissing = QStringLiteral("找不到业务单据“%1”，它可能已被删除，不能结算。");
inline const QString ItemUnaudited = QStringLiteral("业务单据“%1”尚未审核（或已被去审），不能结算。");
inline const QString AccountMissing = QStringLiteral("找不到本单的帐户，它可能已被删除，请重新选择帐户。");
} // namespace SettlementMessages
