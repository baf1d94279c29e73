#pragma once

#include "classtree.h"
#include "condition.h"
#include "fieldsearch.h"
#include "listquery.h"
#include "money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class Tdm;

// The rules behind the pickers: which rows each list shows for a class or a keyword,
// the variants of a style, the bills open for settlement and the goods lookup by a
// scanned or typed text. Every value is bound; column names come from the lists here.
namespace Pickers {

// The three lists with a class tree: goods, customers and suppliers, employees.
enum class Kind { Goods, Partner, Employee };

// The list's query without WHERE.
QString baseSelect(Kind kind);
const ClassTable &classTable(Kind kind);
// The "查询字段" list, in the order it is shown.
const SearchFields &searchFields(Kind kind);

// The rows of a tree node (0: the root). Goods: every state, only the class and its
// subclasses; partners only "启用" and employees only "在职", at the root too.
Condition classCondition(Tdm &dm, Kind kind, int mainId);

namespace Messages {
inline const QString ChooseField = QStringLiteral("请选择一个查询字段。");
inline const QString EnterKeyword = QStringLiteral("请输入查询关键字。");
} // namespace Messages

// The keyword search: rows in use ("启用" goods and partners, "在职" employees) whose
// column holds the trimmed keyword literally (% and _ match only themselves). The
// field is taken by its caption from the kind's list; a missing field or a blank
// keyword gives the warning instead of a condition.
SearchCondition keywordCondition(const Dialect &dialect, Kind kind, const QString &caption, const QString &keyword);

// One colour-size variant of a style, as the multi-variant window lists it.
struct Variant
{
    QString spCode;
    QString spColor;
    QString spSize;
    QString spSn;
    QString myCode;
    double spHi = 0;
    double spLow = 0;
};

// A ticked variant and the quantity entered for it.
struct ChosenVariant : Variant
{
    Money spQty;
};

// The variants of a style in their stored order; barcodes trimmed.
QList<Variant> variantsOf(Tdm &dm, const QString &spCode);

// The name and 规格型号 (SpKg) of a style, as the name and 规格型号 filters of the
// reports take them from the goods picker; empty texts when the style is gone.
QPair<QString, QString> goodsNameAndKg(Tdm &dm, const QString &spCode);

// The price column the multi-variant window shows for a document's picker type:
// the outgoing price for "SX" and "CK", the purchase price for "JH" and "RK", none else.
QString priceFieldFor(const QString &billType);

// One goods row of a lookup: a style with one of its variants (colour, size and
// barcode empty for a style without variants).
struct GoodsRow
{
    QString spCode;
    QString spName;
    QString spKg;
    QString spDw;
    Money spPrice;
    Money spOutPrice;
    Money spPosPrice;
    QString spPinPai;
    QString spState;
    QString spColor;
    QString spSize;
    QString spSn;
};

// Fields of a goods row, in the order GoodsRow holds them.
const QStringList &goodsRowFields();
// A goods row from a field reader (a grid row, a query record).
GoodsRow goodsRowOf(const std::function<QVariant(const QString &field)> &value);

// How a scanned or typed text finds goods: the document editors match the variant
// barcode only; the POS register matches barcode, goods code or goods name.
enum class GoodsLookup { Barcode, Pos };

// The lookup as a list query (for the chooser's grid): every text matched as a
// literal part.
ListQuery goodsLookup(const Dialect &dialect, const QString &text, GoodsLookup mode);
// The rows of the lookup, by goods code and variant order.
QList<GoodsRow> findGoods(Tdm &dm, const QString &text, GoodsLookup mode);

// A document or opening balance open for settlement, with the amounts of the side
// it is listed for: returns negative.
struct OpenBill
{
    QString billCode; // 单据编号
    QDate dDate; // 业务日期
    QString unitCode; // 往来单位简码
    QString theUnit; // 往来单位
    QString man; // 经手人
    Money billMoney; // 单据金额
    Money notGetMoney; // 优惠金额
    Money due; // 应收应付
    Money geted; // 已结金额
    Money open; // 未结金额
    QString note; // 备注
};

// The captions of the bill picker's columns, which are also the query's column names.
const QStringList &openBillColumns();

// FType of the bill picker: "OUT" receivables of sales, "IN" payables of purchases.
struct OpenBillQuery
{
    QString sql;
    QVariantList values;
};
// Audited documents whose due differs from what was settled, and opening balances
// not fully settled, of the partner; within the days from..to when a range is given.
// An unknown type gives an empty query.
OpenBillQuery openBillsQuery(const Dialect &dialect, const QString &fType, const QString &unitCode,
    const std::optional<std::pair<QDate, QDate>> &days = std::nullopt);
QList<OpenBill> openBills(Tdm &dm, const QString &fType, const QString &unitCode,
    const std::optional<std::pair<QDate, QDate>> &days = std::nullopt);

// The fee items of income and expense bills.
inline const QString FeeSelect = QStringLiteral("SELECT FeeName AS 费用项目名称 FROM ZlFeeClass");
QStringList feeNames(Tdm &dm);

} // namespace Pickers
