/*
 * Keeps a bill's header and grid lines while it is entered, and derives the computed cells and
 * totals from what was typed, following the layout of the bill's DocumentKind. recalc rewrites
 * each goods line's computed cells and the header totals. It also sets m_totalsOverflow, which
 * validateNumbers reads, so recalc must run after the last edit for validate to see a current
 * flag. validate checks the header first and then the lines (validateMoney, or validateLines) and
 * the numbers, stopping at the first problem. fillPicked and fillScanned write goods into empty
 * rows, adding rows when the grid is full, and end with recalc.
 */
#include "bill.h"

// The code is compared case-insensitively and the color and size exactly, all after trimming; the
// name takes no part, unlike the duplicate test in fillPicked.
bool BillLine::sameVariant(const QString &code, const QString &color, const QString &size) const
{
    return spCode.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0 && spColor.trimmed() == color.trimmed()
        && spSize.trimmed() == size.trimmed();
}

// m_kind keeps the address of the kind's description for the Bill's whole life.
Bill::Bill(BillKind kind)
    : m_kind(&documentKind(kind))
{
    // Starts with the default number of empty rows, numbered from 1.
    clearLines();
}

void BillLine::setNumber(Cell cell, const QString &text)
{
    const QString t = text.trimmed();
    bool unused = false;
    // Picks the value and its blank flag for the cell; the discounted price has no blank flag, so
    // its flag is written to a throwaway local.
    const auto slot = [&]() -> std::pair<Money *, bool *> {
        switch (cell) {
        case Qty: return {&spQty, &qtyBlank};
        case Price: return {&spPrice, &priceBlank};
        case Jk: return {&jk, &jkBlank};
        case JkPrice: return {&jkPrice, &unused};
        case Amount: return {&spMoney, &moneyBlank};
        case PdQty: return {&spPdQty, &pdQtyBlank};
        }
        // Reached only for a Cell value outside the listed ones, which then lands in the quantity
        // cell.
        return {&spQty, &qtyBlank};
    }();
    // Empty text leaves ok true, so clearing a cell also clears its bad mark.
    bool ok = true;
    *slot.first = t.isEmpty() ? Money() : Money::fromString(t, &ok);
    *slot.second = t.isEmpty();
    setBad(cell, !ok);
}

void Bill::recalc()
{
    // Sums are checked: a total beyond what a Money holds is marked, never wrapped.
    m_totalsOverflow = false;
    // An overflow in any sum only sets the flag, and the loops go on, so the other lines and sums
    // are still computed.
    const auto add = [this](Money &sum, Money value) {
        try {
            sum += value;
        } catch (const MoneyRangeError &) {
            m_totalsOverflow = true;
        }
    };
    Money qty, money;
    // Money documents have no quantities: BillQty is zeroed and only filled lines with an amount
    // count toward BillMoney.
    if (m_kind->isMoney()) {
        // The total is exactly what the stored lines hold.
        for (const BillLine &l : std::as_const(lines))
            if (l.filled() && !l.moneyBlank)
                add(money, l.spMoney);
        header.billQty = Money();
        header.billMoney = money;
        return;
    }
    // Loops by reference because the computed cells are written back into the lines.
    for (BillLine &l : lines) {
        if (!l.hasGoods())
            continue;
        switch (m_kind->layout) {
        case LineLayout::Priced:
            l.amountOverflow = false;
            // If the quantity, price or discount is blank, the amount cell and its blank flag are
            // left as they were.
            if (!l.qtyBlank && !l.priceBlank && !l.jkBlank) {
                // E.g. price 100 and discount 0.8 give 80, and a quantity of 3 gives 240. A
                // product that does not fit stores 0 and marks the line.
                const std::optional<Money> jkPrice = Money::tryMultiply(l.spPrice, l.jk);
                const std::optional<Money> amount = jkPrice ? Money::tryMultiply(l.spQty, *jkPrice) : std::nullopt;
                l.amountOverflow = !amount;
                l.jkPrice = jkPrice.value_or(Money());
                l.spMoney = amount.value_or(Money());
                l.moneyBlank = false;
            }
            break;
        case LineLayout::Plain:
            l.amountOverflow = false;
            if (!l.qtyBlank && !l.priceBlank) {
                const std::optional<Money> amount = Money::tryMultiply(l.spQty, l.spPrice);
                l.amountOverflow = !amount;
                l.spMoney = amount.value_or(Money());
                l.moneyBlank = false;
            }
            break;
        case LineLayout::StockTake:
            if (!l.pdQtyBlank) {
                try {
                    // E.g. counted 7 against 10 on record gives -3. The line's overflow mark is
                    // only reset when the count is filled.
                    l.spQty = l.spPdQty - l.spSysQty;
                    l.amountOverflow = false;
                } catch (const MoneyRangeError &) {
                    l.spQty = Money();
                    l.amountOverflow = true;
                }
            }
            break;
        default:
            break;
        }
        // A stock-take totals only its differences, so its BillMoney stays 0; other layouts count
        // a line only when both its quantity and its amount are filled.
        if (m_kind->layout == LineLayout::StockTake) {
            if (!l.pdQtyBlank)
                add(qty, l.spQty);
        } else if (!l.qtyBlank && !l.moneyBlank) {
            add(qty, l.spQty);
            add(money, l.spMoney);
        }
    }
    header.billQty = qty;
    header.billMoney = money;
}

std::optional<BillProblem> Bill::validateMoney() const
{
    // The checks run in this order: account, then the partner for settlements or a non-zero total
    // for other kinds, then the lines.
    if (header.bankId < 0)
        return BillProblem{BillProblem::Account, m_kind->accountRequired};
    const bool settlement = m_kind->layout == LineLayout::Settlement;
    if (settlement && header.unitCode.trimmed().isEmpty())
        return BillProblem{BillProblem::Partner, m_kind->partnerRequired};
    if (!settlement && header.billMoney == Money())
        return BillProblem{BillProblem::Total, m_kind->zeroMoney};
    int complete = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine &l = lines.at(i);
        // Rows without an item are skipped even if an amount was typed in them.
        if (l.item.trimmed().isEmpty())
            continue;
        // Settlement lines also need the item's type and an item found by lookup (itemKnown).
        const bool ok = !l.moneyBlank && (!settlement || (!l.itemType.trimmed().isEmpty() && l.itemKnown));
        if (!ok)
            return BillProblem{BillProblem::Lines, m_kind->incompleteLines, i};
        ++complete;
    }
    if (complete == 0)
        return BillProblem{BillProblem::Lines, m_kind->incompleteLines};
    return std::nullopt;
}

std::optional<BillProblem> Bill::validate() const
{
    // The first failing check is the one reported, so this order is the order in which the editor
    // points at fields.
    if (header.billCode.trimmed().isEmpty())
        return BillProblem{BillProblem::Code, BillMessages::CodeBlank};
    if (header.man.trimmed().isEmpty())
        return BillProblem{BillProblem::Man, BillMessages::ManBlank};
    if (m_kind->isMoney()) {
        if (auto problem = validateMoney())
            return problem;
        return validateNumbers();
    }
    if (m_kind->partnered && header.unitCode.trimmed().isEmpty())
        return BillProblem{BillProblem::Partner, m_kind->partnerRequired};
    // Transfers need both warehouses and need them to differ; other kinds need the single
    // warehouse.
    if (m_kind->isTransfer()) {
        if (header.inCk < 0)
            return BillProblem{BillProblem::InWarehouse, m_kind->inWarehouseRequired};
        if (header.outCk < 0)
            return BillProblem{BillProblem::Warehouse, m_kind->warehouseRequired};
        if (header.inCk == header.outCk)
            return BillProblem{BillProblem::SameWarehouse, m_kind->sameWarehouse};
    } else if (header.ckId < 0) {
        return BillProblem{BillProblem::Warehouse, m_kind->warehouseRequired};
    }
    if (m_kind->hasInOutType && header.inOutType.trimmed().isEmpty())
        return BillProblem{BillProblem::InOutType, m_kind->typeRequired};
    if (auto problem = validateLines())
        return problem;
    return validateNumbers();
}

std::optional<BillProblem> Bill::validateLines() const
{
    int complete = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine &l = lines.at(i);
        if (!l.hasGoods())
            continue;
        // Name, color and size are required whatever the layout.
        bool ok = !l.spName.trimmed().isEmpty() && !l.spColor.trimmed().isEmpty() && !l.spSize.trimmed().isEmpty();
        switch (m_kind->layout) {
        case LineLayout::Priced:
            ok = ok && !l.qtyBlank && !l.priceBlank && !l.jkBlank && !l.moneyBlank;
            break;
        case LineLayout::Plain:
            ok = ok && !l.qtyBlank && !l.priceBlank && !l.moneyBlank;
            break;
        case LineLayout::StockTake:
            ok = ok && !l.pdQtyBlank;
            break;
        default:
            break;
        }
        if (!ok)
            return BillProblem{BillProblem::Lines, m_kind->incompleteLines, i};
        ++complete;
    }
    if (complete == 0)
        return BillProblem{BillProblem::Lines, m_kind->incompleteLines};
    // Runs only once every line is complete. lineOf starts after row i, so the later row of a pair
    // is the one reported. E.g. rows numbered 2 and 5 for one variant give line = the row of 5.
    if (m_kind->layout == LineLayout::StockTake) {
        for (int i = 0; i < lines.size(); ++i) {
            const BillLine &l = lines.at(i);
            if (!l.hasGoods())
                continue;
            const int other = lineOf(l.spCode, l.spColor, l.spSize, i + 1);
            if (other >= 0)
                return BillProblem{BillProblem::Lines,
                    BillMessages::StockTakeDuplicate.arg(l.sh).arg(lines.at(other).sh), other};
        }
    }
    return std::nullopt;
}

std::optional<BillProblem> Bill::validateNumbers() const
{
    // Kinds may give the price column their own title; the fixed title is used when they give
    // none.
    const QString price = m_kind->priceTitle.isEmpty() ? QStringLiteral("单价") : m_kind->priceTitle;
    // A pointer-to-member per cell lets one loop read every number cell with its message title and
    // limit.
    struct Cell
    {
        BillLine::Cell cell;
        QString title;
        Money BillLine::*value;
        Money limit;
    };
    const bool money = m_kind->isMoney();
    // Money documents check only the amount cell.
    const QList<Cell> cells = money
        ? QList<Cell>{{BillLine::Amount, QStringLiteral("金额"), &BillLine::spMoney, NumberLimits::Amount}}
        : QList<Cell>{{BillLine::Qty, QStringLiteral("数量"), &BillLine::spQty, NumberLimits::Quantity},
                      {BillLine::Price, price, &BillLine::spPrice, NumberLimits::Price},
                      {BillLine::Jk, QStringLiteral("折扣"), &BillLine::jk, NumberLimits::Price},
                      {BillLine::JkPrice, QStringLiteral("折后价"), &BillLine::jkPrice, NumberLimits::Price},
                      {BillLine::Amount, QStringLiteral("金额"), &BillLine::spMoney, NumberLimits::Amount},
                      {BillLine::PdQty, QStringLiteral("实际数量"), &BillLine::spPdQty, NumberLimits::Quantity}};
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine &l = lines.at(i);
        // Only rows in use are checked. Within a row, unreadable cells come first, then limits,
        // then the computed amount's overflow, then the count on record.
        if (!l.filled())
            continue;
        for (const Cell &c : cells)
            if (l.badCells & c.cell)
                return BillProblem{BillProblem::Lines, BillMessages::BadNumber.arg(l.sh).arg(c.title), i};
        // A figure beyond its limit is named before the product it made too large.
        for (const Cell &c : cells)
            if (!NumberLimits::within(l.*c.value, c.limit))
                return BillProblem{BillProblem::Lines,
                    BillMessages::NumberTooLarge.arg(l.sh).arg(c.title, NumberLimits::text(c.limit)), i};
        if (l.amountOverflow)
            return BillProblem{BillProblem::Lines, BillMessages::AmountOverflow.arg(l.sh), i};
        // The stock-take's difference and its count on record are quantities too.
        if (!money && (!NumberLimits::within(l.spSysQty, NumberLimits::Quantity)))
            return BillProblem{BillProblem::Lines,
                BillMessages::NumberTooLarge.arg(l.sh).arg(QStringLiteral("库存数量"), NumberLimits::text(NumberLimits::Quantity)), i};
    }
    // The header's discount amount is user-entered, so it is limited like any line amount.
    if (!NumberLimits::within(header.notGetMoney, NumberLimits::Amount))
        return BillProblem{BillProblem::Total,
            BillMessages::HeaderTooLarge.arg(QStringLiteral("优惠金额"), NumberLimits::text(NumberLimits::Amount))};
    // m_totalsOverflow comes from the last recalc, so a stale recalc can hide or report an
    // overflow.
    if (m_totalsOverflow || !NumberLimits::within(header.billMoney, NumberLimits::Amount)
        || !NumberLimits::within(header.billQty, NumberLimits::Amount))
        return BillProblem{BillProblem::Total, BillMessages::TotalTooLarge};
    return std::nullopt;
}

QList<BillLine> Bill::storedLines() const
{
    QList<BillLine> out;
    for (const BillLine &l : lines) {
        // Money documents store filled rows with an amount.
        if (m_kind->isMoney()) {
            if (l.filled() && !l.moneyBlank)
                out << l;
            continue;
        }
        if (!l.hasGoods())
            continue;
        // The key cell is the amount for priced lines, the counted quantity for stock-takes and
        // the quantity otherwise.
        const bool keyCell = m_kind->layout == LineLayout::Priced ? !l.moneyBlank
            : m_kind->layout == LineLayout::StockTake                 ? !l.pdQtyBlank
                                                                      : !l.qtyBlank;
        if (keyCell)
            out << l;
    }
    return out;
}

int Bill::nextLineNumber() const
{
    int highest = 0;
    for (const BillLine &l : lines)
        highest = std::max(highest, l.sh);
    return highest + 1;
}

int Bill::lineOf(const QString &code, const QString &color, const QString &size, int from) const
{
    // A negative start is treated as 0.
    for (int i = std::max(0, from); i < lines.size(); ++i)
        if (lines.at(i).hasGoods() && lines.at(i).sameVariant(code, color, size))
            return i;
    return -1;
}

int Bill::emptyRow(int from)
{
    int row = firstEmptyRow(from);
    if (row < 0) {
        row = int(lines.size());
        // The appended row is the only new one and gets the number after the highest.
        ensureRows(row + 1);
    }
    return row;
}

void Bill::ensureRows(int count)
{
    while (lines.size() < count) {
        BillLine l;
        l.sh = nextLineNumber();
        lines << l;
    }
}

void Bill::clearLines(int rows)
{
    // Clearing first makes ensureRows number the new rows 1..rows again.
    lines.clear();
    ensureRows(rows);
}

int Bill::firstEmptyRow(int from) const
{
    for (int i = std::max(0, from); i < lines.size(); ++i)
        if (!lines.at(i).hasGoods())
            return i;
    return -1;
}

void Bill::priceNewLine(BillLine &line, const PickedGoods &goods, const QString &code) const
{
    const QString c = code.toUpper();
    // The code is upper-cased before comparing. One group of codes takes the goods' out price, the
    // other the goods' price; any other code leaves the price cell blank.
    const bool outgoingPrice = c == QLatin1String("SX") || c == QLatin1String("ST") || c == QLatin1String("CK");
    const bool purchasePrice = c == QLatin1String("JH") || c == QLatin1String("TH") || c == QLatin1String("RK")
        || c == QLatin1String("DB");
    if (outgoingPrice || purchasePrice) {
        line.spPrice = outgoingPrice ? goods.spOutPrice : goods.spPrice;
        line.priceBlank = false;
    }
    // Only priced layouts get the default discount, and only for these four codes.
    if (m_kind->layout == LineLayout::Priced && (c == QLatin1String("SX") || c == QLatin1String("ST")
        || c == QLatin1String("JH") || c == QLatin1String("TH"))) {
        line.jk = defaultDiscount;
        line.jkBlank = false;
    }
}

namespace {

// Copies only the identifying text fields, trimmed; the number cells are left to the caller.
void writeGoods(BillLine &l, const PickedGoods &g)
{
    l.spCode = g.spCode.trimmed();
    l.spName = g.spName.trimmed();
    l.spColor = g.spColor.trimmed();
    l.spSize = g.spSize.trimmed();
    l.spKg = g.spKg.trimmed();
    l.spDw = g.spDw.trimmed();
}

} // namespace

bool Bill::fillPicked(const QList<PickedGoods> &picked, int startRow, QList<int> *written)
{
    // All-or-nothing: this compares code, name, color and size against every goods line before
    // anything is written.
    for (const BillLine &l : lines) {
        if (!l.hasGoods())
            continue;
        for (const PickedGoods &g : picked) {
            if (l.spCode.trimmed().compare(g.spCode.trimmed(), Qt::CaseInsensitive) == 0
                && l.spName.trimmed().compare(g.spName.trimmed(), Qt::CaseInsensitive) == 0
                && l.spColor.trimmed() == g.spColor.trimmed() && l.spSize.trimmed() == g.spSize.trimmed())
                return false;
        }
    }
    int row = startRow;
    for (const PickedGoods &g : picked) {
        // firstEmptyRow skips filled rows, and row moves one past each written row, so later picks
        // never land on earlier ones.
        row = firstEmptyRow(row);
        if (row < 0) {
            row = int(lines.size());
            ensureRows(row + 1);
        }
        BillLine &l = lines[row];
        writeGoods(l, g);
        if (m_kind->layout == LineLayout::StockTake) {
            l.spPdQty = g.spQty;
            l.pdQtyBlank = false;
        } else {
            l.spQty = g.spQty;
            l.qtyBlank = false;
            // Uses the kind's picker code for the price, which may differ from the scan code.
            priceNewLine(l, g, m_kind->fillCode);
        }
        if (written)
            *written << row;
        ++row;
    }
    // A single recalc after every pick is written.
    recalc();
    return true;
}

int Bill::fillScanned(const PickedGoods &goods)
{
    // The first line holding the variant takes the extra unit: the counted quantity for
    // stock-takes, the quantity otherwise.
    for (int i = 0; i < lines.size(); ++i) {
        BillLine &l = lines[i];
        if (l.hasGoods() && l.sameVariant(goods.spCode, goods.spColor, goods.spSize)) {
            if (m_kind->layout == LineLayout::StockTake) {
                l.spPdQty += Money(1);
                l.pdQtyBlank = false;
            } else {
                l.spQty += Money(1);
                l.qtyBlank = false;
            }
            recalc();
            return i;
        }
    }
    // Scans search for an empty row from the top of the grid, not from a given row.
    int row = firstEmptyRow();
    if (row < 0) {
        row = int(lines.size());
        ensureRows(row + 1);
    }
    BillLine &l = lines[row];
    writeGoods(l, goods);
    if (m_kind->layout == LineLayout::StockTake) {
        l.spPdQty = Money(1);
        l.pdQtyBlank = false;
    } else {
        l.spQty = Money(1);
        l.qtyBlank = false;
        priceNewLine(l, goods, m_kind->scanCode);
    }
    recalc();
    return row;
}
