#pragma once

#include "bill.h"
#include "pickers.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tdm;

// What the money documents' editors do with their lines and header, without a
// window: the open items a receipt or payment picks, the fee items of income and
// expense, and the account list.
namespace MoneyBills {

// The picked open items into a receipt or payment (the order they were selected).
// One item goes to the current row; several go to the empty rows from the top.
// Refused as a whole (nothing written) when another row already names one of them;
// when the empty rows run out the rest is cut off and the rows written stay. Each
// line proposes the item's whole open amount; items of another kind are skipped.
struct FillResult
{
    QList<int> written;
    QString warning; // empty: no warning
};
FillResult fillOpenItems(Bill &bill, int currentRow, const QList<Pickers::OpenBill> &items);

// A fee item into the current row: refused when any row (the current one too)
// already has it; written only when the catalogue has the name (its stored spelling).
FillResult fillFee(Tdm &dm, Bill &bill, int currentRow, const QString &feeName);

// Whether any row names a settled item (changing the partner would orphan them).
bool hasItems(const Bill &bill);

// The box's text of the bill's account; empty when none is chosen.
QString accountText(const BillHeader &header);
// The box's text into the header's BankID, BankName, BankCode (-1 when empty or unreadable).
void setAccount(BillHeader &header, const QString &text);

} // namespace MoneyBills

namespace MoneyBillMessages {
inline const QString DuplicateItem = QStringLiteral("表格中已存在相同业务单据信息，请重新选择。单号：");
inline const QString CutOff = QStringLiteral("您批量选择的信息条数已超出表格现有的空行数，部份被截断，请在下一张单中录入。");
inline const QString DuplicateFee = QStringLiteral("表格中已存在相同的行信息，请重新选择。");
inline const QString AskClearItems = QStringLiteral("更换往来单位后，表格中已选择的业务单据将被清除，是否继续？");
} // namespace MoneyBillMessages
