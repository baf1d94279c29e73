/*
 * Holds the register ticket's in-memory edits and the arithmetic its dialogs use. A line is found
 * by variant, meaning code, colour and size. Scanning adds one unit to a matching line or starts a
 * new one. Quantity and price edits are made on a recalculated copy, and the copy replaces the
 * line only when problem() finds nothing, so a refused edit changes nothing. validate checks the
 * header, then each line, then the totals. The PosMoney functions fall back to 0, or to the
 * current value, when a result cannot be represented.
 */
#include "posticket.h"

bool PosLine::isVariant(const QString &code, const QString &color, const QString &size) const
{
    // Both sides are trimmed and compared ignoring case, so " ab " and "AB" match; name, barcode
    // and the other fields take no part.
    return spCode.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0
        && spColor.trimmed().compare(color.trimmed(), Qt::CaseInsensitive) == 0
        && spSize.trimmed().compare(size.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PosLine::problem() const
{
    // value is a reference to the line's own figure, so the table below checks the current values
    // in place.
    struct Figure
    {
        const char *title;
        const Money &value;
        Money limit;
    };
    // The order sets which figure is reported when several are out of range: quantity, price,
    // discount, discounted price, then amount. The discount is held to the price limit.
    const Figure figures[] = {{"数量", qty, NumberLimits::Quantity}, {"单价", price, NumberLimits::Price},
                              {"折扣", jk, NumberLimits::Price}, {"折后价", jkPrice, NumberLimits::Price},
                              {"金额", amount, NumberLimits::Amount}};
    for (const Figure &f : figures)
        if (!NumberLimits::within(f.value, f.limit))
            return PosMessages::LineTooLarge.arg(spName.trimmed().isEmpty() ? spCode.trimmed() : spName.trimmed(),
                QString::fromUtf8(f.title), NumberLimits::text(f.limit));
    return {};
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
    // A matching line keeps its price and discount; only the quantity grows by one. For example, 2
    // units at 折后价 45 become 3 units, amount 135.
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
    // A new line takes the retail price and the ticket's current jk. For example, 100 at 0.9 gives
    // 折后价 90 and, for one unit, 金额 90.
    l.price = row.spPosPrice;
    l.jk = jk;
    l.jkPrice = PosMoney::discounted(l.price, l.jk);
    l.recalc();
    lines << l;
    return int(lines.size()) - 1;
}

namespace {

// The line as it would become, kept only when it can still be stored.
QString replaceLine(PosLine &line, PosLine changed)
{
    // changed is a copy, so the stored line is overwritten only after the recalculated copy passes
    // problem().
    changed.recalc();
    if (const QString why = changed.problem(); !why.isEmpty())
        return why;
    line = changed;
    return {};
}

} // namespace

QString PosTicket::setQty(int row, const Money &qty)
{
    // An out-of-range row is ignored and returns no message; setPrice does the same.
    if (row < 0 || row >= lines.size())
        return {};
    PosLine l = lines.at(row);
    l.qty = qty;
    return replaceLine(lines[row], l);
}

QString PosTicket::setPrice(int row, const Money &newPrice, const Money &discount, const Money &jkPrice)
{
    if (row < 0 || row >= lines.size())
        return {};
    // The three values are stored as given, not recomputed from one another; only the amount is
    // derived, from 折后价 × 数量.
    PosLine l = lines.at(row);
    l.price = newPrice;
    l.jk = discount;
    l.jkPrice = jkPrice;
    return replaceLine(lines[row], l);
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
    // Header checks come first: bill code, cashier, a named customer unless walk-in, then
    // warehouse. Lines come next and totals last; only the first failure is returned.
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
    for (const PosLine &l : lines)
        if (const QString why = l.problem(); !why.isEmpty())
            return why;
    try {
        // The quantity total is also held to the amount limit. A MoneyRangeError raised during
        // these checks counts as too large.
        if (!NumberLimits::within(total(), NumberLimits::Amount) || !NumberLimits::within(totalQty(), NumberLimits::Amount))
            return PosMessages::TotalTooLarge;
    } catch (const MoneyRangeError &) {
        return PosMessages::TotalTooLarge;
    }
    return {};
}

namespace PosMoney {

Money taken(const Money &due, const Money &received)
{
    // With due 80, received 100 gives 80 taken and received 50 gives 50.
    return due >= received ? received : due;
}

Money change(const Money &due, const Money &received)
{
    // The result is negative when the cashier is short: due 80 and received 50 give −30.
    return received - due;
}

Money discounted(const Money &newPrice, const Money &jk)
{
    // tryMultiply gives nothing on overflow; that, or a product outside the price limit, yields 0.
    // For example, 100 at 0.9 gives 90.
    const std::optional<Money> product = Money::tryMultiply(jk, newPrice);
    return product && NumberLimits::within(*product, NumberLimits::Price) ? *product : Money();
}

Money undiscounted(const Money &jkPrice, const Money &jk, const Money &current)
{
    // A zero discount cannot be divided by, so the current price stays. Otherwise 90 ÷ 0.9 gives
    // 100; a quotient outside the price limit, or a MoneyRangeError, also keeps current.
    if (jk.isZero())
        return current;
    try {
        const Money price = jkPrice / jk;
        return NumberLimits::within(price, NumberLimits::Price) ? price : current;
    } catch (const MoneyRangeError &) {
        return current;
    }
}

Money parse(const QString &text)
{
    bool ok = false;
    const Money m = Money::fromString(text, &ok);
    // Unlike read, parse applies no limit.
    return ok ? m : Money();
}

std::optional<Money> read(const QString &text, const Money &limit)
{
    bool ok = false;
    const Money m = Money::fromString(text, &ok);
    if (!ok || !NumberLimits::within(m, limit))
        return std::nullopt;
    return m;
}

} // namespace PosMoney
