/*
 * Fills a money bill's lines from picks, either open items from a picker or a fee by name, and
 * reads and writes the header's account as the drop-down text. Both fill functions report the rows
 * they wrote and any warning. Each calls bill.recalc after writing, so the totals follow the
 * lines.
 */
#include "moneybills.h"

#include "common.h"
#include "tdm.h"

namespace MoneyBills {

FillResult fillOpenItems(Bill &bill, int currentRow, const QList<Pickers::OpenBill> &items)
{
    FillResult result;
    if (items.isEmpty() || bill.lines.isEmpty())
        return result;
    // A row out of range is pulled to the nearest line: -1 becomes 0.
    currentRow = std::clamp(currentRow, 0, int(bill.lines.size()) - 1);
    // A single item replaces the current row, so that row is no duplicate of it;
    // several go to empty rows, so every filled row counts.
    const bool single = items.size() == 1;
    for (int r = 0; r < bill.lines.size(); ++r) {
        const QString held = bill.lines.at(r).item.trimmed();
        if (held.isEmpty() || (single && r == currentRow))
            continue;
        for (const Pickers::OpenBill &i : items) {
            if (held.compare(i.billCode.trimmed(), Qt::CaseInsensitive) == 0) {
                result.warning = MoneyBillMessages::DuplicateItem + i.billCode.trimmed();
                return result;
            }
        }
    }
    for (const Pickers::OpenBill &i : items) {
        int row = currentRow;
        // Several items take the first empty rows in turn. With rows 0 and 2 filled in five lines,
        // three items land in rows 1, 3 and 4; a fourth stops with CutOff, keeping what was
        // already written.
        if (!single) {
            row = -1;
            for (int r = 0; r < bill.lines.size() && row < 0; ++r)
                if (bill.lines.at(r).item.trimmed().isEmpty())
                    row = r;
            if (row < 0) {
                result.warning = MoneyBillMessages::CutOff;
                break;
            }
        }
        const QString code = i.billCode.trimmed();
        const SettledItemKind *kind = findSettledItem(bill.kind().kind, QString(), code);
        // A number of a kind this bill does not settle is skipped without a warning, and its row
        // stays free for the next item.
        if (!kind)
            continue;
        BillLine &l = bill.lines[row];
        l.item = code;
        l.itemType = kind->typeText;
        l.itemMoney = i.billMoney;
        l.itemDiscount = i.notGetMoney;
        l.itemDue = i.due;
        l.itemGeted = i.geted;
        l.itemOpen = i.open;
        l.itemKnown = true;
        // The line's amount starts at the item's whole open amount.
        l.spMoney = i.open;
        l.moneyBlank = false;
        result.written << row;
    }
    bill.recalc();
    return result;
}

FillResult fillFee(Tdm &dm, Bill &bill, int currentRow, const QString &feeName)
{
    FillResult result;
    const QString name = feeName.trimmed();
    if (name.isEmpty() || currentRow < 0 || currentRow >= bill.lines.size())
        return result;
    // Any line, the current one included, that already names the fee refuses it; the comparison is
    // exact and case-sensitive.
    for (const BillLine &l : std::as_const(bill.lines)) {
        if (l.item.trimmed() == name) {
            result.warning = MoneyBillMessages::DuplicateFee;
            return result;
        }
    }
    const QVariant stored = dm.scalar(QStringLiteral("SELECT FeeName FROM ZlFeeClass WHERE FeeName = ?"), {name});
    // An unknown fee name writes nothing and gives no warning.
    if (!stored.isValid())
        return result;
    bill.lines[currentRow].item = stored.toString().trimmed();
    result.written << currentRow;
    bill.recalc();
    return result;
}

bool hasItems(const Bill &bill)
{
    for (const BillLine &l : bill.lines)
        if (!l.item.trimmed().isEmpty())
            return true;
    return false;
}

QString accountText(const BillHeader &header)
{
    if (header.bankId < 0)
        return {};
    return QStringLiteral("%1)%2)%3").arg(QString::number(header.bankId), header.bankName, header.bankCode);
}

void setAccount(BillHeader &header, const QString &text)
{
    // Cleared first, so an empty text leaves no account (bankId -1, which accountText shows as
    // empty).
    header.bankId = -1;
    header.bankName.clear();
    header.bankCode.clear();
    if (text.trimmed().isEmpty())
        return;
    try {
        header.bankId = IdOf(text);
        header.bankName = SecondPart(text).trimmed();
        header.bankCode = ThirdPart(text).trimmed();
    } catch (const std::exception &) {
        header.bankId = -1;
    }
}

} // namespace MoneyBills
