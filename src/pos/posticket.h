#pragma once

#include "money.h"
#include "pickers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One line of a counter sale: a goods variant with its quantity and prices. Code,
// name and barcode are kept whole, since the code is part of the stock key.
struct PosLine
{
    QString spCode, spName, spKg, spColor, spSize, spSn, spDw;
    Money qty;
    Money price;   // 单价: the retail price before the discount
    Money jk;      // 折扣: a factor such as 0.9
    Money jkPrice; // 折后价
    Money amount;  // 金额

    // Whether the line holds the variant (code, colour and size, letter case ignored).
    bool isVariant(const QString &code, const QString &color, const QString &size) const;
    // 金额 := 折后价 × 数量; a product beyond any amount shows as the limit, which
    // problem() then refuses.
    void recalc() { amount = Money::tryMultiply(jkPrice, qty).value_or(NumberLimits::Amount); }
    // Why the line's figures cannot be stored (beyond NumberLimits), else empty.
    QString problem() const;
};

// The sale on the register: its header as the cashier sets it and its lines.
// Every figure is a Money, so the till never drifts by a cent.
class PosTicket
{
public:
    enum Mode { Add, Edit };

    Mode mode = Add;
    QString billCode;
    // The stored ticket's version when it was recalled (RowVer); 0 for a new one.
    int rowVer = 0;
    QDate dDate = QDate::currentDate();
    QString cashier;
    // Empty code: the walk-in customer.
    QString unitCode;
    QString theUnit;
    Money jk = Money(1); // the customer's discount factor, for lines added afterwards
    int ckId = -1;
    QString ckName;
    QList<PosLine> lines;

    bool isWalkIn() const { return unitCode.trimmed().isEmpty() || unitCode == WalkInCode; }
    // The customer box's text: "code)name", or the walk-in caption.
    QString customerText() const;
    QString warehouseText() const;

    // One unit of a scanned goods row: added to the line of the same variant, or a
    // new line priced at the retail price and the customer's discount. The row of
    // the line written.
    int addGoods(const Pickers::GoodsRow &row);
    int find(const QString &code, const QString &color, const QString &size) const;

    // F5: the new quantity; amount follows. Refused (nothing changes) when the line
    // could no longer be stored: the warning, else empty.
    QString setQty(int row, const Money &qty);
    // F6: the dialog's three values; amount follows. Refused as setQty is.
    QString setPrice(int row, const Money &newPrice, const Money &jk, const Money &jkPrice);
    void removeLine(int row);
    // F7: a recalled ticket's lines stay (they are stored); empty when clearing is allowed.
    QString clearRefusal() const;
    void clear() { lines.clear(); }

    Money total() const;
    Money totalQty() const;

    // The first message that stops a suspend or settlement, or empty.
    QString validate() const;

    static inline const QString WalkInCode = QStringLiteral("PosCus");
    static inline const QString WalkInName = QStringLiteral("POS前台销售");
};

// The arithmetic of the counter's dialogs, each result rounded to four places.
namespace PosMoney {
// Money taken at settlement: what was received, at most the amount due.
Money taken(const Money &due, const Money &received);
// 找零: received − due.
Money change(const Money &due, const Money &received);
// Typing the discount or the new price: 折后价 := 折扣 × 新价 (0 when beyond any price).
Money discounted(const Money &newPrice, const Money &jk);
// Typing the discounted price: 新价 := 折后价 ÷ 折扣, unchanged when the discount is 0
// or the quotient is beyond any price.
Money undiscounted(const Money &jkPrice, const Money &jk, const Money &current);
// A typed figure; text that is not a number counts as 0.
Money parse(const QString &text);
// A typed figure the register may use: a number whose absolute value is below
// `limit`. Nothing when it is not (the dialog then says PosMessages::BadNumber).
std::optional<Money> read(const QString &text, const Money &limit);
} // namespace PosMoney

// Texts of the register shared by the routine and its window.
namespace PosMessages {
inline const QString NoBillCode = QStringLiteral("单号不能为空。");
inline const QString NoCashier = QStringLiteral("收银员不能为空。");
inline const QString NoCustomer = QStringLiteral("顾客不能为空。");
inline const QString NoWarehouse = QStringLiteral("出库仓不能为空。");
inline const QString NoLines = QStringLiteral("没有商品在销售，请扫描待销售的商品。");
inline const QString NotFound = QStringLiteral("找不到该商品信息，请重新扫描或输入。");
inline const QString SettledElsewhere =
    QStringLiteral("该单据已在其他收银台结帐或已被删除，不能再次保存。请按F2重新取得挂起的单据。");
inline const QString NoClearInEdit = QStringLiteral("提示：修改状态下不能清空全部销售的货品。");
inline const QString AlreadySettled = QStringLiteral("单据已经处于结帐状态，不需执行此操作。");
inline const QString AlreadyUnsettled = QStringLiteral("单据已经处于反结帐状态，不需执行此操作。");
inline const QString CannotDeleteSettled = QStringLiteral("单据已结帐不能删除，请反结帐后再删除。");
inline const QString CannotModifySettled = QStringLiteral("已结帐的单据不能修改，请反结帐后再修改。");
inline const QString BadNumber = QStringLiteral("请输入有效的数字（绝对值须小于%1）。");
inline const QString LineTooLarge = QStringLiteral("“%1”的%2超出允许的范围（绝对值须小于%3），请检查数量和价格。");
inline const QString TotalTooLarge = QStringLiteral("本单合计超出允许的范围，请分成几张单据销售。");
inline const QString ChangedElsewhere = QStringLiteral("单据已被其他用户修改或删除，请刷新后重试。");
} // namespace PosMessages
