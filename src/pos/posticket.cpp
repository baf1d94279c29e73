#include "posticket.h"

bool PosLine::isVariant(const QString &code, const QString &color, const QString &size) const
{
    return spCode.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0
        && spColor.trimmed().compare(color.trimmed(), Qt::CaseInsensitive) == 0
        && spSize.trimmed().compare(size.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PosTicket::customerText() const
{
    if (isWalkIn())
        return WalkInName;
    return unitCode + QLatin1Char(')') + theUnit;
}

QString PosTicket::warehouseText() const
{
    if (ckId < 0)
        return {};
    return QString::number(ckId) + QLatin1Char(')') + ckName;
}

int PosTicket::find(const QString &code, const QString &color, const QString &size) const
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).isVariant(code, color, size))
            return i;
    return -1;
}

int PosTicket::addGoods(const Pickers::GoodsRow &row)
{
    const int at = find(row.spCode, row.spColor, row.spSize);
    if (at >= 0) {
        PosLine &l = lines[at];
        l.qty += Money(1);
        l.recalc();
        return at;
    }
    PosLine l;
    l.spCode = row.spCode.trimmed();
    l.spName = row.spName.trimmed();
    l.spKg = row.spKg.trimmed();
    l.spColor = row.spColor.trimmed();
    l.spSize = row.spSize.trimmed();
    l.spSn = row.spSn.trimmed();
    l.spDw = row.spDw.trimmed();
    l.qty = Money(1);
    l.price = row.spPosPrice;
    l.jk = jk;
    l.jkPrice = PosMoney::discounted(l.price, l.jk);
    l.recalc();
    lines << l;
    return int(lines.size()) - 1;
}

void PosTicket::setQty(int row, const Money &qty)
{
    if (row < 0 || row >= lines.size())
        return;
    lines[row].qty = qty;
    lines[row].recalc();
}

void PosTicket::setPrice(int row, const Money &newPrice, const Money &discount, const Money &jkPrice)
{
    if (row < 0 || row >= lines.size())
        return;
    PosLine &l = lines[row];
    l.price = newPrice;
    l.jk = discount;
    l.jkPrice = jkPrice;
    l.recalc();
}

void PosTicket::removeLine(int row)
{
    if (row >= 0 && row < lines.size())
        lines.removeAt(row);
}

QString PosTicket::clearRefusal() const
{
    return mode == Edit ? PosMessages::NoClearInEdit : QString();
}

Money PosTicket::total() const
{
    Money sum;
    for (const PosLine &l : lines)
        sum += l.amount;
    return sum;
}

Money PosTicket::totalQty() const
{
    Money sum;
    for (const PosLine &l : lines)
        sum += l.qty;
    return sum;
}

QString PosTicket::validate() const
{
    if (billCode.trimmed().isEmpty())
        return PosMessages::NoBillCode;
    if (cashier.trimmed().isEmpty())
        return PosMessages::NoCashier;
    if (!isWalkIn() && theUnit.trimmed().isEmpty())
        return PosMessages::NoCustomer;
    if (ckId < 0)
        return PosMessages::NoWarehouse;
    if (lines.isEmpty())
        return PosMessages::NoLines;
    return {};
}

namespace PosMoney {

Money taken(const Money &due, const Money &received)
{
    return due >= received ? received : due;
}

Money change(const Money &due, const Money &received)
{
    return received - due;
}

Money discounted(const Money &newPrice, const Money &jk)
{
    return jk * newPrice;
}

Money undiscounted(const Money &jkPrice, const Money &jk, const Money &current)
{
    return jk.isZero() ? current : jkPrice / jk;
}

Money parse(const QString &text)
{
    bool ok = false;
    const Money m = Money::fromString(text, &ok);
    return ok ? m : Money();
}

} // namespace PosMoney
