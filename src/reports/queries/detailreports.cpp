/*
 * Holds the twelve detail-report kinds, built once, and turns a kind plus a Filter into the page's
 * list query. build() fills each Kind from helpers. make() derives the names and tables, the
 * select helpers list the qualified columns, columns() turns field and title pairs into grid
 * columns, and texts() sets the messages. A column's mask and width follow from its field name
 * alone. kinds() keeps the table in a static, and kind() finds an entry by page or menu item.
 * listQuery() adds only the conditions a kind offers, in FilterField order, each with a bound
 * value.
 */
#include "detailreports.h"

#include "lterror.h"
#include "tdm.h"

#include <QSqlQuery>

namespace DetailReports {

namespace {

using F = FilterField;

// Chinese titles and captions are UTF-8 literals; field and column names go through fromLatin1.
QString u(const char *text) { return QString::fromUtf8(text); }

// What a column shows decides its mask: quantities, prices and amounts take the
// FloatSet masks.
ColumnKind kindOf(const QString &field)
{
    // Field names must match exactly, except IsSH, which matches in any case; dDate is the only
    // date. Anything unlisted, such as JK, SpNote or InOutType, is text.
    static const QStringList counts{"SpQty", "SpPDQty", "SpSysQty"};
    static const QStringList prices{"SpPrice", "JKPrice"};
    static const QStringList money{"SpMoney", "FeeMoney", "ThisGet", "BillMoney"};
    if (field == QLatin1String("dDate"))
        return ColumnKind::Date;
    if (field.compare(QLatin1String("IsSH"), Qt::CaseInsensitive) == 0)
        return ColumnKind::Bool;
    if (counts.contains(field))
        return ColumnKind::Count;
    if (prices.contains(field))
        return ColumnKind::Price;
    if (money.contains(field))
        return ColumnKind::Money;
    return ColumnKind::Text;
}

// Widths by field: bill numbers 150, names 130, goods code 110, colour, size, unit and discount
// 55, everything else 85.
int widthOf(const QString &field)
{
    if (field == QLatin1String("BillCode") || field == QLatin1String("BusBillCode"))
        return 150;
    if (field == QLatin1String("SpName") || field == QLatin1String("TheUnit") || field == QLatin1String("FeeName"))
        return 130;
    if (field == QLatin1String("SpCode"))
        return 110;
    if (field == QLatin1String("SpColor") || field == QLatin1String("SpSize") || field == QLatin1String("SpDw")
        || field == QLatin1String("JK"))
        return 55;
    return 85;
}

// Columns as "field title" pairs, in the grid's order.
GridColumns columns(std::initializer_list<std::pair<const char *, const char *>> list)
{
    GridColumns out;
    for (const auto &[field, title] : list) {
        const QString f = QString::fromLatin1(field);
        // Kind and width come from the field, not the title, so a field looks the same in every
        // kind whatever it is called.
        out << GridColumn(f, u(title), kindOf(f), widthOf(f));
    }
    return out;
}

// Turns the literals into QStrings, keeping their order.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// Pairs each field with its UTF-8 caption, keeping the given order.
QList<FilterDef> filters(std::initializer_list<std::pair<FilterField, const char *>> list)
{
    QList<FilterDef> out;
    for (const auto &[f, caption] : list)
        out << FilterDef{f, u(caption)};
    return out;
}

// The goods filters of the goods documents, after the partner (if any) and the handler.
QList<FilterDef> goodsFilters(const char *unitCaption)
{
    QList<FilterDef> out;
    // A null unitCaption, as for the warehouse bills, leaves out the partner filter. The caption's
    // spacing is kept as given, so "供 应 商" and "供  应  商" differ.
    if (unitCaption)
        out << FilterDef{F::Unit, u(unitCaption)};
    out << filters({{F::Man, "经手人"}, {F::SpCode, "款号款式"}, {F::SpName, "商品名称"}, {F::SpKg, "商品规格"},
                    {F::SpColor, "商品颜色"}, {F::SpSize, "商品尺码"}, {F::Stock, "按仓库查"}});
    return out;
}

QStringList tradingSelect(const char *man)
{
    // Header columns, then the kind's handler column, then line columns. Every trading kind
    // selects this full set even where its grid shows fewer; 销售退货 has no JK, JKPrice, SHMan or
    // SpColor column.
    QStringList s = names({"a.BillCode", "a.dDate", "a.UnitCode", "a.TheUnit"});
    s << QStringLiteral("a.") + QLatin1String(man);
    s << names({"a.SHMan", "a.DBillCode", "a.IsSH", "b.SpCode", "b.SpName", "b.SpColor", "b.SpSize", "b.SpKg",
                "b.SpDw", "b.SpQty", "b.SpPrice", "b.JK", "b.JKPrice", "b.SpMoney", "b.SpNote"});
    return s;
}

// The sales issue's columns; a purchase renames some titles.
GridColumns tradingColumns(const char *unitTitle, const char *man, const char *qty, const char *price,
                           const char *money, const char *note, const char *jkPrice)
{
    // Titles that differ by kind are passed in. The order here is the grid's order, not the
    // select's.
    GridColumns c = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"UnitCode", unitTitle},
                             {"TheUnit", "往来单位名称"}, {man, "经手人"}, {"DBillCode", "订货单号"},
                             {"IsSH", "审核状态"}, {"SpCode", "款号款式"}, {"SpName", "商品名称"},
                             {"SpKg", "规格及型号"}, {"SpDw", "计量单位"}, {"SpQty", qty}, {"SpPrice", price},
                             {"SpMoney", money}, {"SpNote", note}, {"JK", "折扣"}, {"JKPrice", jkPrice},
                             {"SHMan", "审核人"}, {"SpColor", "颜色"}, {"SpSize", "尺码"}});
    return c;
}

// inOutType true (其它入库 and 其它出库) adds the header's InOutType and BillMoney and the lines' price
// and money. False (库存盘点) adds the counted and system quantities SpPDQty and SpSysQty instead.
// SpNote comes last either way.
QStringList warehouseSelect(const char *man, bool inOutType)
{
    QStringList s = names({"a.BillCode", "a.dDate"});
    s << QStringLiteral("a.") + QLatin1String(man);
    s << names({"a.IsSH", "a.SHMan"});
    if (inOutType)
        s << names({"a.InOutType", "a.BillMoney"});
    s << names({"b.SpCode", "b.SpName", "b.SpColor", "b.SpSize", "b.SpKg", "b.SpDw", "b.SpQty"});
    if (inOutType)
        s << names({"b.SpPrice", "b.SpMoney"});
    else
        s << names({"b.SpPDQty", "b.SpSysQty"});
    s << QStringLiteral("b.SpNote");
    return s;
}

// Fee documents have no partner: they carry the header's bank columns and each fee line's name,
// amount and note.
QStringList feeSelect(const char *man)
{
    QStringList s = names({"a.BillCode", "a.dDate"});
    s << QStringLiteral("a.") + QLatin1String(man);
    s << names({"a.IsSH", "a.SHMan", "a.BankID", "a.BankName", "a.BankCode", "b.FeeName", "b.FeeMoney", "b.FeeNote"});
    return s;
}

// Settlements carry the header's partner and bank. Per line, they carry the business bill settled,
// its type and its amount.
QStringList settlementSelect(const char *man)
{
    QStringList s = names({"a.BillCode", "a.dDate", "a.UnitCode", "a.TheUnit"});
    s << QStringLiteral("a.") + QLatin1String(man);
    s << names({"a.IsSH", "a.SHMan", "a.BankID", "a.BankName", "a.BankCode", "b.BusBillCode", "b.BillType",
                "b.ThisGet", "b.GetNote"});
    return s;
}

// Shared by 收款 and 付款, which differ only in the handler column and the amount's title.
GridColumns settlementColumns(const char *man, const char *amount)
{
    return columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"UnitCode", "往来单位编码"},
                    {"TheUnit", "往来单位名称"}, {man, "经手人"}, {"IsSH", "审核状态"},
                    {"BusBillCode", "业务单据号"}, {"BillType", "单据类型"}, {"ThisGet", amount},
                    {"GetNote", "备注"}, {"BankCode", "卡号"}, {"BankName", "银行名称"}, {"SHMan", "审核人"}});
}

// The lines table is the header table plus _2, so SXCH gives SXCH_2. handler names the header
// column that the Man filter compares, so it must match the column given to the select and grid
// helpers.
Kind make(const char *page, const char *menu, const char *caption, const char *header, const char *man)
{
    Kind k;
    k.page = QString::fromLatin1(page);
    k.menuItem = QString::fromLatin1(menu);
    k.caption = u(caption);
    k.header = QString::fromLatin1(header);
    k.lines = k.header + QStringLiteral("_2");
    k.handler = QString::fromLatin1(man);
    return k;
}

// The texts of a kind: footer sums, error text (and its box), empty-view text.
void texts(Kind &k, const char *sums, const char *error, bool asError, const char *empty)
{
    k.sums = u(sums);
    k.errorText = u(error);
    k.errorAsError = asError;
    k.emptyViewText = u(empty);
}

// Builds the kinds in menu order. Each block sets select, columns, filters, texts, bill and print;
// stateChoice stays true unless a block clears it.
QList<Kind> build()
{
    QList<Kind> out;
    {
        Kind k = make("TfrmCKJHDetail", "mmCKJHDetail", "采购入库明细统计", "CKJH", "JHMan");
        k.select = tradingSelect("JHMan");
        k.columns = tradingColumns("往来单位编码", "JHMan", "采购数量", "采购价格", "采购金额", "采购描述", "折后价");
        k.filters = goodsFilters("供 应 商");
        texts(k, "采购数量,采购金额,采购价格", "生成采购入库明细报表出错,请重试：", false, "当前没有采购入库明细报表。");
        k.bill = BillKind::CKJH;
        k.print = btJHDetail;
        out << k;
    }
    {
        Kind k = make("TfrmCKTHDetail", "mmCKTHDetail", "采购退货明细报表", "CKTH", "THMan");
        k.select = tradingSelect("THMan");
        k.columns = tradingColumns("往来单位编码", "THMan", "退货数量", "退货价格", "退货金额", "退货描述", "折后价");
        k.filters = goodsFilters("供  应  商");
        texts(k, "退货数量,退货价格,退货金额", "生成采购退货明细报表出错,请重试：", false, "当前没有采购退货明细报表。");
        k.bill = BillKind::CKTH;
        k.print = btTHDetail;
        out << k;
    }
    {
        Kind k = make("TfrmSXCHDetail", "mmSXCHDetail", "销售出库明细报表", "SXCH", "SXMan");
        k.select = tradingSelect("SXMan");
        // Sales titles the partner code 往来单位简码 and the discounted price 折扣价, where purchases use
        // 往来单位编码 and 折后价.
        k.columns = tradingColumns("往来单位简码", "SXMan", "销售数量", "单价", "销售金额", "描述", "折扣价");
        k.filters = goodsFilters("往来单位");
        // asError true shows this failure as an error; the kinds passing false show theirs as a
        // warning.
        texts(k, "销售数量,单价,销售金额", "生成销售出货明细报表出错：", true, "当前没有销售出货明细报表。");
        k.bill = BillKind::SXCH;
        k.print = btSXDetail;
        out << k;
    }
    {
        Kind k = make("TfrmSXTHDetail", "mmSXTHDetail", "销售退货明细报表", "SXTH", "SXMan");
        k.select = tradingSelect("SXMan");
        // Sales returns list their own grid columns, while the select is still the full trading
        // set.
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"UnitCode", "往来单位简码"},
                             {"TheUnit", "往来单位名称"}, {"SXMan", "经手人"}, {"DBillCode", "订货单号"},
                             {"IsSH", "审核状态"}, {"SpCode", "款号款式"}, {"SpName", "商品名称"},
                             {"SpKg", "规格及型号"}, {"SpDw", "计量单位"}, {"SpQty", "退货数量"}, {"SpPrice", "单价"},
                             {"SpMoney", "退货金额"}, {"SpNote", "描述"}, {"SpSize", "尺码"}});
        k.filters = goodsFilters("往来单位");
        texts(k, "退货数量,单价,退货金额", "生成销售退货明细报表出错,请重试：", false, "当前没有销售退货明细报表。");
        k.bill = BillKind::SXTH;
        k.print = btSTDetail;
        out << k;
    }
    {
        Kind k = make("TfrmSpRKDetail", "mmSPRKDetail", "其它入库明细报表", "SPRK", "RKMan");
        k.select = warehouseSelect("RKMan", true);
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"RKMan", "经手人"}, {"IsSH", "审核状态"},
                             {"SpCode", "款号款式"}, {"SpName", "商品名称"}, {"SpKg", "规格及型号"},
                             {"SpDw", "计量单位"}, {"SpQty", "数量"}, {"SpNote", "描述"}, {"BillMoney", "单据金额"},
                             {"InOutType", "入库类型"}, {"SpMoney", "金额"}, {"SpPrice", "单价"}, {"SpSize", "尺码"}});
        k.filters = goodsFilters(nullptr);
        texts(k, "数量,金额", "生成其它入库明细报表出错,请重试：", false, "当前没有其它入库明细报表。");
        k.bill = BillKind::SPRK;
        k.print = btRKDetail;
        out << k;
    }
    {
        Kind k = make("TfrmSPCKDetail", "mmSPCKDetail", "其它出库明细报表", "SPCK", "CKMan");
        k.select = warehouseSelect("CKMan", true);
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"CKMan", "经手人"}, {"IsSH", "审核状态"},
                             {"SpCode", "款号款式"}, {"SpName", "商品名称"}, {"SpKg", "规格及型号"},
                             {"SpDw", "计量单位"}, {"SpQty", "数量"}, {"SpNote", "描述"}, {"BillMoney", "单据金额"},
                             {"InOutType", "出库类型"}, {"SpMoney", "金额"}, {"SpPrice", "单价"}, {"SpSize", "尺码"},
                             {"SHMan", "审核人"}, {"SpColor", "颜色"}});
        k.filters = goodsFilters(nullptr);
        texts(k, "数量,金额", "生成其它出库明细报表出错,请重试：", false, "当前没有其它出库明细报表。");
        k.bill = BillKind::SPCK;
        k.print = btCKDetail;
        out << k;
    }
    {
        Kind k = make("TfrmKCPDDetail", "mmKCPDDetail", "库存盘点明细报表", "KCPD", "PDMan");
        // The stock count uses the select without InOutType, so SpQty is the gain or loss, beside
        // actual and system stock.
        k.select = warehouseSelect("PDMan", false);
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"PDMan", "经手人"}, {"IsSH", "审核状态"},
                             {"SpCode", "款号款式"}, {"SpName", "商品名称"}, {"SpKg", "规格及型号"},
                             {"SpDw", "计量单位"}, {"SpQty", "损溢数量"}, {"SpNote", "描述"}, {"SHMan", "审核人"},
                             {"SpColor", "颜色"}, {"SpPDQty", "实际库存"}, {"SpSysQty", "系统库存"}, {"SpSize", "尺码"}});
        k.filters = goodsFilters(nullptr);
        texts(k, "损溢数量", "生成库存盘点明细报表出错,请重试：", false, "当前没有库存盘点单据。");
        k.bill = BillKind::KCPD;
        k.print = btPDDetail;
        out << k;
    }
    {
        Kind k = make("TfrmCKDBDetail", "mmCKDBDetail", "仓库调拨明细报表", "CKDB", "DBMan");
        // Transfers select the in and out warehouse names and have no partner. Their filters offer
        // no colour, size or warehouse.
        k.select = names({"a.BillCode", "a.dDate", "a.DBMan", "a.IsSH", "a.SHMan", "a.InCKName", "a.OutCKName",
                          "b.SpCode", "b.SpName", "b.SpColor", "b.SpSize", "b.SpKg", "b.SpDw", "b.SpQty",
                          "b.SpPrice", "b.SpMoney", "b.SpNote"});
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"DBMan", "经手人"}, {"IsSH", "审核状态"},
                             {"SHMan", "审核人"}, {"InCKName", "调入仓"}, {"OutCKName", "调出仓"}, {"SpColor", "颜色"},
                             {"SpCode", "商品编码"}, {"SpName", "商品名称"}, {"SpKg", "规格型号"}, {"SpDw", "单位"},
                             {"SpQty", "调拨数量"}, {"SpPrice", "单价"}, {"SpMoney", "金额"}, {"SpNote", "备注"},
                             {"SpSize", "尺码"}});
        k.filters = filters({{F::Man, "经手人"}, {F::SpCode, "商品编码"}, {F::SpName, "商品名称"}, {F::SpKg, "商品规格"}});
        texts(k, "调拨数量,金额,单价", "生成调拨明细报表出错,请重试：", false, "当前没有调拨单据明细报表。");
        k.bill = BillKind::CKDB;
        k.print = btCKDBDetail;
        out << k;
    }
    {
        Kind k = make("TfrmSRDJDetail", "mmSRDJDetail", "收入单据明细报表", "SRDJ", "SRMan");
        k.select = feeSelect("SRMan");
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"SRMan", "经手人"},
                             {"FeeName", "费用项目名称"}, {"FeeMoney", "收入金额"}, {"FeeNote", "描述"}});
        k.filters = filters({{F::Man, "经手人"}, {F::Fee, "费用项目"}});
        // With stateChoice off, listQuery adds no IsSH condition and ignores the filter's state.
        k.stateChoice = false;
        texts(k, "收入金额", "生成收入单据明细报表出错：", true, "当前没有收入单据明细报表。");
        k.bill = BillKind::SRDJ;
        k.print = btSRDetail;
        out << k;
    }
    {
        Kind k = make("TfrmZCDJDetail", "mmZCDJDetail", "支出单据明细报表", "ZCDJ", "ZCMan");
        k.select = feeSelect("ZCMan");
        k.columns = columns({{"BillCode", "单据编号"}, {"dDate", "业务日期"}, {"ZCMan", "经手人"},
                             {"FeeName", "费用项目名称"}, {"FeeMoney", "支出金额"}, {"FeeNote", "描述"},
                             {"BankCode", "卡号"}, {"BankName", "银行名称"}, {"SHMan", "审核人"}});
        k.filters = filters({{F::Man, "经手人"}, {F::Fee, "费用项目"}});
        k.stateChoice = false;
        // Worded as the program has always worded it.
        texts(k, "支出金额", "生成支出单据明细报表出错：", true, "当前支出单据明细报表。");
        k.bill = BillKind::ZCDJ;
        k.print = btZCDetail;
        out << k;
    }
    {
        // The menu item here is mmSKDetail, not built from the table code, while the page name
        // follows TfrmSXSKDetail.
        Kind k = make("TfrmSXSKDetail", "mmSKDetail", "销售收款单明细", "SXSK", "SKMan");
        k.select = settlementSelect("SKMan");
        k.columns = settlementColumns("SKMan", "收款抵账金额");
        // Settlements filter only by partner and handler, with no goods filters.
        k.filters = filters({{F::Unit, "往来单位"}, {F::Man, "经手人"}});
        texts(k, "收款抵账金额", "生成销售收款明细报表出错,请重试：", false, "当前没有销售收款明细报表。");
        k.bill = BillKind::SXSK;
        k.print = btSKDetail;
        out << k;
    }
    {
        Kind k = make("TfrmJHFKDetail", "mmFKDetail", "采购付款单据明细", "JHFK", "FKMan");
        k.select = settlementSelect("FKMan");
        k.columns = settlementColumns("FKMan", "付款抵账金额");
        k.filters = filters({{F::Unit, "往来单位"}, {F::Man, "经手人"}});
        texts(k, "付款抵账金额", "生成采购付款明细报表出错,请重试：", false, "当前没有采购付款明细报表。");
        k.bill = BillKind::JHFK;
        k.print = btFKDetail;
        out << k;
    }
    return out;
}

} // namespace

bool Kind::offers(FilterField f) const
{
    // True when any of the kind's FilterDefs names f.
    for (const FilterDef &d : filters) {
        if (d.field == f)
            return true;
    }
    return false;
}

const QList<Kind> &kinds()
{
    // Built on the first call and kept for the program's life, so references returned by kind()
    // stay valid.
    static const QList<Kind> table = build();
    return table;
}

const Kind &kind(const QString &pageOrMenuItem)
{
    // Each kind is tried on both its page and its menu item, so either string finds it, and the
    // first match in menu order wins. An unknown name throws with the name appended.
    for (const Kind &k : kinds()) {
        if (k.page == pageOrMenuItem || k.menuItem == pageOrMenuItem)
            return k;
    }
    throw LtError(QStringLiteral("没有这种明细报表：") + pageOrMenuItem);
}

ListQuery listQuery(const Dialect &d, const Kind &k, const Filter &f)
{
    QStringList columns;
    // Each qualified column is aliased to its bare name, so "b.SpQty" becomes "b.SpQty AS SpQty"
    // and the grid's field names match.
    for (const QString &c : k.select)
        columns << QStringLiteral("%1 AS %2").arg(c, c.section(QLatin1Char('.'), 1));
    ListQuery q;
    // Header first: the period and the header filters choose the documents by the
    // date index, then each document's lines come by their key.
    q.select = QStringLiteral("SELECT %1 FROM %2 a INNER JOIN %3 b ON a.BillCode = b.BillCode")
                   .arg(columns.join(QStringLiteral(", ")), k.header, k.lines);
    // c refers to q.own, so the conditions added below land in the returned query.
    Condition &c = q.own;
    c.dateRange(d, QStringLiteral("a.dDate"), f.from, f.to);
    // A filter the kind does not offer, or a value that is blank after trimming, adds nothing.
    // Otherwise the trimmed value is compared for equality.
    const auto add = [&](FilterField field, const QString &column, const QString &value) {
        if (k.offers(field) && !value.trimmed().isEmpty())
            c.equals(column, value.trimmed());
    };
    add(F::Unit, QStringLiteral("a.UnitCode"), f.unitCode);
    // The handler filter compares the kind's own header column, e.g. a.SXMan.
    add(F::Man, QStringLiteral("a.") + k.handler, f.man);
    add(F::SpCode, QStringLiteral("b.SpCode"), f.spCode);
    add(F::SpName, QStringLiteral("b.SpName"), f.spName);
    add(F::SpKg, QStringLiteral("b.SpKg"), f.spKg);
    add(F::SpColor, QStringLiteral("b.SpColor"), f.spColor);
    add(F::SpSize, QStringLiteral("b.SpSize"), f.spSize);
    // Warehouse id 0 means no condition; any other id is compared with the header's CKID.
    if (k.offers(F::Stock) && f.stockId != 0)
        c.equals(QStringLiteral("a.CKID"), f.stockId);
    // The fee name is a line column, so it keeps only the matching lines of each fee document.
    add(F::Fee, QStringLiteral("b.FeeName"), f.feeName);
    // Kinds without a state choice skip the audit condition and so list documents of every state.
    if (k.stateChoice)
        c.billState(d, QStringLiteral("a.IsSH"), f.state);
    return q;
}

} // namespace DetailReports
