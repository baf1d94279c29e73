/*
 * Defines the columns of the line grids and the path Enter takes along a line. billColumns starts
 * from the goods or money base columns and appends the columns of the kind's layout. It then
 * applies the kind's stored widths if their count matches the column count. enterTarget maps a
 * column index through fixed step tables, which rely on the column positions built here.
 */
#include "billcolumns.h"

namespace {

// Digits that can be typed in numeric cells. The grid delegate allows only digits and points, plus
// a minus sign when the set contains '-'.
const QString Digits = QStringLiteral("0123456789.");

// Seven columns, indices 0–6, so the columns a goods layout appends start at index 7.
QList<BillColumn> goodsColumns()
{
    return {
        { QStringLiteral("序号"), LineField::Sh, 40, false, {}, 0 },
        { QStringLiteral("款号款式"), LineField::SpCode, 83, false, {}, 0 },
        { QStringLiteral("商品名称"), LineField::SpName, 105, false, {}, 0 },
        { QStringLiteral("颜色"), LineField::SpColor, 53, false, {}, 0 },
        { QStringLiteral("尺码"), LineField::SpSize, 58, false, {}, 0 },
        { QStringLiteral("商品规格"), LineField::SpKg, 82, false, {}, 0 },
        { QStringLiteral("单位"), LineField::SpDw, 40, false, {}, 0 },
    };
}

QList<BillColumn> moneyColumns(const DocumentKind &kind)
{
    const QString signedDigits = Digits + QLatin1Char('-');
    QList<BillColumn> c { { QStringLiteral("序号"), LineField::Sh, 40, false, {}, 0 } };
    // A settlement line has ten columns: item 1, type 2, item amounts 3–7, amount set against it
    // 8, remark 9. QStringList::value gives an empty title when settleTitles has fewer than four
    // entries.
    if (kind.layout == LineLayout::Settlement) {
        const QStringList t = kind.settleTitles;
        c << BillColumn { QStringLiteral("业务单号"), LineField::Item, 129, false, {}, 0 }
          << BillColumn { QStringLiteral("单据类型"), LineField::ItemType, 81, false, {}, 0 }
          << BillColumn { QStringLiteral("单据金额"), LineField::ItemMoney, 95, false, {}, 'm' }
          << BillColumn { QStringLiteral("优惠金额"), LineField::ItemDiscount, 102, false, {}, 'm' }
          << BillColumn { t.value(0), LineField::ItemDue, 91, false, {}, 'm' }
          << BillColumn { t.value(1), LineField::ItemGeted, 76, false, {}, 'm' }
          << BillColumn { t.value(2), LineField::ItemOpen, 88, false, {}, 'm' }
          << BillColumn { t.value(3), LineField::SpMoney, 90, true, signedDigits, 'm' }
          << BillColumn { QStringLiteral("备注说明"), LineField::SpNote, 150, true, {}, 0 };
    } else {
        // Fee lines: item at 1, the signed amount at 2, the remark at 3, which is what the `money`
        // step table expects.
        c << BillColumn { QStringLiteral("费用项目(名称)"), LineField::Item, 351, false, {}, 0 }
          << BillColumn { kind.priceTitle, LineField::SpMoney, 114, true, signedDigits, 'm' }
          << BillColumn { QStringLiteral("备注"), LineField::SpNote, 288, true, {}, 0 };
    }
    return c;
}

} // namespace

QList<BillColumn> billColumns(const DocumentKind &kind)
{
    QList<BillColumn> c = kind.isMoney() ? moneyColumns(kind) : goodsColumns();
    switch (kind.layout) {
    case LineLayout::Priced:
        // Priced adds indices 7–12: quantity, price, discount, net price, computed money (not
        // editable) and remark.
        c << BillColumn { QStringLiteral("数量"), LineField::SpQty, 49, true, Digits, 'c' }
          << BillColumn { kind.priceTitle, LineField::SpPrice, 52, true, Digits, 'p' }
          << BillColumn { QStringLiteral("折扣"), LineField::Jk, 49, true, Digits, 'f' }
          << BillColumn { QStringLiteral("折后价"), LineField::JkPrice, 58, true, Digits, 'p' }
          << BillColumn { QStringLiteral("金额"), LineField::SpMoney, 71, false, {}, 'm' }
          << BillColumn { QStringLiteral("备注"), LineField::SpNote, 102, true, {}, 0 };
        break;
    case LineLayout::Plain:
        // Plain adds indices 7–10. A kind without a price title shows "单价".
        c << BillColumn { QStringLiteral("数量"), LineField::SpQty, 60, true, Digits, 'c' }
          << BillColumn { kind.priceTitle.isEmpty() ? QStringLiteral("单价") : kind.priceTitle, LineField::SpPrice, 60,
                 true, Digits, 'p' }
          // The other issue and the transfer show their amounts as prices; the other
          // receipt's amount is money.
          << BillColumn { QStringLiteral("金额"), LineField::SpMoney, 80, false, {}, kind.kind == BillKind::SPRK ? 'm' : 'p' }
          << BillColumn { QStringLiteral("备注"), LineField::SpNote, 120, true, {}, 0 };
        break;
    case LineLayout::StockTake:
        // StockTake adds the counted quantity at index 7, where a minus sign can be typed.
        // Quantity on record and difference are read-only.
        c << BillColumn { QStringLiteral("实际库存"), LineField::SpPdQty, 70, true, Digits + QLatin1Char('-'), 'c' }
          << BillColumn { QStringLiteral("系统库存"), LineField::SpSysQty, 70, false, {}, 'c' }
          << BillColumn { QStringLiteral("损溢数量"), LineField::SpQty, 70, false, {}, 'c' }
          << BillColumn { QStringLiteral("备注"), LineField::SpNote, 120, true, {}, 0 };
        break;
    default:
        break;
    }
    // Stored widths apply only on an exact count. A Priced goods kind needs 13 widths (7 + 6); any
    // other count keeps the defaults above.
    if (kind.columnWidths.size() == c.size())
        for (int i = 0; i < c.size(); ++i)
            c[i].width = kind.columnWidths.at(i);
    return c;
}

int enterTarget(LineLayout layout, int column)
{
    struct Step
    {
        int from, to;
    };
    // Priced route: code (1) → unit (6) → quantity (7) → price (8) → money (11) → column 1 of the
    // next row. Discount, net price and remark are skipped.
    static const QList<Step> priced { { 1, 6 }, { 6, 7 }, { 7, 8 }, { 8, 11 }, { 11, -1 } };
    // Plain route: code → unit → quantity, then the next row. The price is not visited.
    static const QList<Step> plain { { 1, 6 }, { 6, 7 }, { 7, -1 } };
    // The stock-take goes to the counted quantity, the only number a counter types.
    static const QList<Step> stockTake { { 1, 6 }, { 6, 7 }, { 7, -1 } };
    // Fee route: item (1) → amount (2) → remark (3) → next row.
    static const QList<Step> money { { 1, 2 }, { 2, 3 }, { 3, -1 } };
    // A receipt's lines: the item (its picker), the amount set against it, the remark.
    static const QList<Step> settlement { { 1, 8 }, { 8, 9 }, { 9, -1 } };
    // A layout not named here, including any default layout, uses the fee route.
    const QList<Step> &steps = layout == LineLayout::Priced ? priced
        : layout == LineLayout::Plain                       ? plain
        : layout == LineLayout::Settlement                  ? settlement
        : layout == LineLayout::StockTake                   ? stockTake
                                                            : money;
    for (const Step &s : steps)
        if (s.from == column)
            return s.to;
    // A column with no step returns itself, so Enter leaves the current cell in place.
    return column;
}
