/*
 * Builds each document kind's list page configuration: the header grid's columns with the SELECT
 * that fills them, the search fields, the footer sums, and the grid and query for the selected
 * bill's lines. configFor chooses by the kind's line layout and takes table and column names from
 * the kind's row. In every branch the columns list follows the same order as its SELECT's fields,
 * and documentListConfig then appends RowVer to both. Priced kinds differ only in the texts
 * pricedTitles returns. The money layouts return their own line grids early, and the goods layouts
 * fall through to goodsDetail.
 */
#include "documentlists.h"

#include "listquery.h"
#include "settledlines.h"

namespace {

// Converts this file's UTF-8 literals, whose titles are Chinese, into QString.
QString s(const char *text) { return QString::fromUtf8(text); }

// Returns a copy marked invisible: the column stays in the grid and its field stays in the SELECT,
// so each row still carries its value.
GridColumn hidden(GridColumn c)
{
    c.visible = false;
    return c;
}

// Titles of the priced pages that differ between purchase and sales, receipt and return.
struct PricedTitles
{
    // The first two entries are field names, spliced into the SELECT; the rest are captions.
    const char *man;
    const char *note;
    const char *unitCode;
    const char *theUnit;
    const char *geted;
    const char *warehouse;
    const char *due;
    const char *open;
};

// Any priced kind other than CKJH, CKTH and SXCH gets the sales-return texts. The man and note
// fields go straight into SQL, so a priced kind with other column names needs its own case.
PricedTitles pricedTitles(BillKind kind)
{
    switch (kind) {
    case BillKind::CKJH: return {"JhMan", "JhNote", "供应商编码", "供应商名称", "已付金额", "进货仓库", "本单应付", "未付金额"};
    case BillKind::CKTH: return {"ThMan", "ThNote", "供应商编码", "供应商名称", "已退金额", "仓库名称", "本单应退", "未退金额"};
    case BillKind::SXCH: return {"SXMan", "SxNote", "客户编码", "客户名称", "已收金额", "仓库名称", "本单应收", "未收金额"};
    default: return {"SXMan", "SxNote", "客户编码", "客户名称", "已退金额", "仓库名称", "本单应退", "未退金额"};
    }
}

// Builds a goods bill's line grid: six leading columns shared by all goods layouts, then the
// layout's quantity and money columns, then the note. Priced gives 12 columns; Plain and the
// default give 10.
GridColumns goodsDetail(LineLayout layout)
{
    GridColumns c{{s("SH"), s("序号"), ColumnKind::Integer, 45}, {s("SpCode"), s("商品编码"), ColumnKind::Text, 110},
        {s("SpName"), s("商品名称"), ColumnKind::Text, 140}, {s("SpSize"), s("尺码"), ColumnKind::Text, 60},
        {s("SpColor"), s("颜色"), ColumnKind::Text, 70}, {s("SpDw"), s("单位"), ColumnKind::Text, 50}};
    switch (layout) {
    case LineLayout::Priced:
        c << GridColumn{s("SpQty"), s("数量"), ColumnKind::Count, 70} << GridColumn{s("SpPrice"), s("单价"), ColumnKind::Price, 80}
          << GridColumn{s("JK"), s("折扣"), ColumnKind::Text, 60} << GridColumn{s("JKPrice"), s("折后价"), ColumnKind::Price, 80}
          << GridColumn{s("SpMoney"), s("金额"), ColumnKind::Money, 90};
        break;
    case LineLayout::Plain:
        c << GridColumn{s("SpQty"), s("数量"), ColumnKind::Count, 70} << GridColumn{s("SpPrice"), s("单价"), ColumnKind::Price, 80}
          << GridColumn{s("SpMoney"), s("金额"), ColumnKind::Money, 90};
        break;
    // Reached by the stock-take layout, since configFor returns before this for the two money
    // layouts: counted, book and difference quantities, with no price or money.
    default:
        c << GridColumn{s("SpPDQty"), s("实际数量"), ColumnKind::Count, 80}
          << GridColumn{s("SpSysQty"), s("库存数量"), ColumnKind::Count, 80}
          << GridColumn{s("SpQty"), s("损溢数量"), ColumnKind::Count, 80};
        break;
    }
    c << GridColumn{s("SpNote"), s("备注"), ColumnKind::Text, 140};
    return c;
}

// Selects the given columns' fields, in grid order, from the kind's lines table; no WHERE or ORDER
// BY is added here.
QString detailSelect(const DocumentKind &k, const GridColumns &columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.field;
    return QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), k.lines);
}

} // namespace

namespace {

// The seven columns below are shared by most layouts and defined once, so their titles and widths
// agree across pages.
DocumentListConfig configFor(BillKind kind)
{
    const DocumentKind &k = documentKind(kind);
    DocumentListConfig c;
    const GridColumn billCode{s("BillCode"), s("单据编号"), ColumnKind::Text, 165};
    const GridColumn dDate{s("dDate"), s("业务日期"), ColumnKind::Date, 90};
    const GridColumn isSh{s("IsSH"), s("审核状态"), ColumnKind::Bool, 70};
    const GridColumn operMan{s("OperMan"), s("操作员"), ColumnKind::Text, 80};
    const GridColumn inputDate{s("InputDate"), s("录入时间"), ColumnKind::DateTime, 140};
    const GridColumn lastDate{s("LastDate"), s("最后修改时间"), ColumnKind::DateTime, 140};
    const GridColumn shMan{s("SHMan"), s("审核人"), ColumnKind::Text, 80};

    switch (k.layout) {
    case LineLayout::Priced: {
        const PricedTitles t = pricedTitles(kind);
        // Fields and titles that differ per kind come from PricedTitles. UnitAddr, UnitPhone,
        // UnitMan, NotGetMoney, IsOver and IsPrint are fetched but hidden.
        c.columns = {billCode, dDate, {s(t.man), s("经手人"), ColumnKind::Text, 80},
            {s("UnitCode"), s(t.unitCode), ColumnKind::Text, 90}, {s("TheUnit"), s(t.theUnit), ColumnKind::Text, 150},
            hidden({s("UnitAddr"), s("联系地址"), ColumnKind::Text, 150}), hidden({s("UnitPhone"), s("联系电话")}),
            hidden({s("UnitMan"), s("联系人")}), {s("DBillCode"), s("订货单号")},
            {s("BillMoney"), s("单据金额"), ColumnKind::Money, 90}, {s("GetedMoney"), s(t.geted), ColumnKind::Money, 90},
            hidden({s("NotGetMoney"), s("优惠金额"), ColumnKind::Money, 90}), {s(t.note), s("摘要说明"), ColumnKind::Text, 150},
            isSh, hidden({s("IsOver"), QString(), ColumnKind::Bool, 40}), hidden({s("IsPrint"), QString(), ColumnKind::Bool, 40}),
            operMan, inputDate, lastDate, {s("IsFp"), s("开票状态"), ColumnKind::Bool, 70}, {s("FpCode"), s("发票号码")},
            shMan, {s("BillQty"), s("单据数量"), ColumnKind::Count, 80}, {s("CKName"), s(t.warehouse)},
            {s("NoPay"), s(t.open), ColumnKind::Money, 90}, {s("YMoney"), s(t.due), ColumnKind::Money, 90}};
        // NoPay and YMoney are CaleFieldSql expressions, aliased so the grid finds them by field
        // name. %5 is the header table, whose " FROM " text documentListConfig searches for later.
        c.select = QStringLiteral("SELECT BillCode, dDate, %1, UnitCode, TheUnit, UnitAddr, UnitPhone, UnitMan, DBillCode, "
                                  "BillMoney, GetedMoney, NotGetMoney, %2, IsSH, IsOver, IsPrint, OperMan, InputDate, "
                                  "LastDate, IsFp, FpCode, SHMan, BillQty, CKName, %3 AS NoPay, %4 AS YMoney FROM %5")
                       .arg(s(t.man), s(t.note), CaleFieldSql::NoPay(), CaleFieldSql::YMoney(), k.header);
        // Sums name columns by caption, not by field. For CKJH this gives
        // 单据金额,优惠金额,本单应付,已付金额,未付金额,单据数量, each matching a title above.
        c.sums = QStringLiteral("单据金额,优惠金额,%1,%2,%3,单据数量").arg(s(t.due), s(t.geted), s(t.open));
        // Each priced kind searches its own set of fields, and every set starts with the bill
        // number.
        switch (kind) {
        case BillKind::CKJH:
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("JhMan")}, {s("仓库名称"), s("CKName")},
                {s("供应商简码"), s("UnitCode")}, {s("供应商名称"), s("TheUnit")}, {s("订货单号"), s("DBillCode")},
                {s("摘要说明"), s("JHNote")}, {s("发票号码"), s("FPCode")}, {s("审核人"), s("SHMan")},
                {s("操作员"), s("OperMan")}};
            break;
        case BillKind::CKTH:
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("ThMan")}, {s("供应商名称"), s("TheUnit")},
                {s("供应商编码"), s("UnitCode")}, {s("订单号"), s("DBillCode")}, {s("仓库名称"), s("CKName")}};
            break;
        case BillKind::SXCH:
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("SxMan")}, {s("客户名称"), s("TheUnit")},
                {s("客户编码"), s("UnitCode")}, {s("订货单号"), s("DBillCode")}, {s("发票号码"), s("FPCode")},
                {s("仓库名称"), s("CKName")}};
            break;
        default:
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("SxMan")}, {s("客户名称"), s("TheUnit")},
                {s("客户编码"), s("UnitCode")}, {s("仓库名称"), s("CKName")}, {s("订单号"), s("DBillCode")}};
            break;
        }
        break;
    }
    case LineLayout::Plain:
    case LineLayout::StockTake:
        // The transfer is tested before the layout, so it gets its two-warehouse columns whichever
        // of the two layouts its row has. Neither it nor the stock-take sets footer sums.
        if (k.isTransfer()) {
            c.columns = {billCode, dDate, {s("DBMan"), s("经手人")}, {s("DBNote"), s("调拨说明"), ColumnKind::Text, 150}, isSh,
                hidden({s("IsPrint"), QString(), ColumnKind::Bool, 40}), operMan, inputDate, lastDate,
                hidden({s("OutCK"), QString(), ColumnKind::Integer, 40}), hidden({s("InCK"), QString(), ColumnKind::Integer, 40}),
                shMan, {s("InCKName"), s("调入仓库")}, {s("OutCKName"), s("调出仓库")},
                {s("BillMoney"), s("单据金额"), ColumnKind::Money, 90}, {s("BillQty"), s("单据数量"), ColumnKind::Count, 80}};
            c.select = QStringLiteral("SELECT BillCode, dDate, DBMan, DBNote, IsSH, IsPrint, OperMan, InputDate, LastDate, "
                                      "OutCK, InCK, SHMan, InCKName, OutCKName, BillMoney, BillQty FROM CKDB");
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("DBMan")}};
        } else if (k.layout == LineLayout::StockTake) {
            c.columns = {billCode, dDate, {s("PDMan"), s("经手人")}, {s("PDNote"), s("盘点说明"), ColumnKind::Text, 150},
                {s("PDRemark"), s("备注"), ColumnKind::Text, 150}, isSh, hidden({s("IsPrint"), QString(), ColumnKind::Bool, 40}),
                operMan, inputDate, lastDate, shMan, {s("CKName"), s("仓库名称")}};
            c.select = QStringLiteral("SELECT BillCode, dDate, PDMan, PDNote, PDRemark, IsSH, IsPrint, OperMan, InputDate, "
                                      "LastDate, SHMan, CKName FROM KCPD");
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), s("PDMan")}, {s("仓库名称"), s("CKName")}};
        } else {
            // SPRK takes the receiving captions; any other kind reaching this branch gets the
            // issue captions. The man, note and remark field names come from the kind's row.
            const bool in = kind == BillKind::SPRK;
            c.columns = {billCode, dDate, {k.manColumn, s("经手人")},
                {k.noteColumn, in ? s("入库说明") : s("出库说明"), ColumnKind::Text, 150},
                {k.remarkColumn, s("备注"), ColumnKind::Text, 150}, isSh, hidden({s("IsPrint"), QString(), ColumnKind::Bool, 40}),
                operMan, inputDate, lastDate, shMan, {s("BillMoney"), s("单据金额"), ColumnKind::Money, 90},
                {s("InOutType"), in ? s("入库类型") : s("出库类型")}, {s("BillQty"), s("单据数量"), ColumnKind::Count, 80},
                {s("CKName"), s("仓库名称")}};
            c.select = QStringLiteral("SELECT BillCode, dDate, %1, %2, %3, IsSH, IsPrint, OperMan, InputDate, LastDate, SHMan, "
                                      "BillMoney, InOutType, BillQty, CKName FROM %4")
                           .arg(k.manColumn, k.noteColumn, k.remarkColumn, k.header);
            c.sums = s("单据金额");
            c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), k.manColumn},
                {in ? s("入库类型") : s("出库类型"), s("InOutType")}, {s("仓库名称"), s("CKName")}};
        }
        break;
    case LineLayout::Settlement: {
        const bool receipt = kind == BillKind::SXSK;
        const QString note = receipt ? s("收款说明") : s("付款说明");
        const QString amount = receipt ? s("收款金额") : s("付款金额");
        // The other money column of the pair (SKMoney for a receipt, FKMoney for a payment) is
        // fetched but hidden; GetedMoney is the one shown and summed.
        const QString unused = receipt ? s("SKMoney") : s("FKMoney");
        c.columns = {billCode, dDate, {k.manColumn, s("经手人")}, {s("UnitCode"), s("往来单位简码"), ColumnKind::Text, 90},
            {s("TheUnit"), s("往来单位名称"), ColumnKind::Text, 150}, {k.noteColumn, note, ColumnKind::Text, 150},
            {s("GetedMoney"), amount, ColumnKind::Money, 90}, hidden({unused, QString(), ColumnKind::Money, 90}), operMan,
            isSh, inputDate, lastDate, {s("BankCode"), s("卡号"), ColumnKind::Text, 120},
            hidden({s("BankID"), QString(), ColumnKind::Integer, 40}), {s("BankName"), s("银行名称"), ColumnKind::Text, 120},
            shMan};
        c.select = QStringLiteral("SELECT BillCode, dDate, %1, UnitCode, TheUnit, %2, GetedMoney, %3, OperMan, IsSH, "
                                  "InputDate, LastDate, BankCode, BankID, BankName, SHMan FROM %4")
                       .arg(k.manColumn, k.noteColumn, unused, k.header);
        c.sums = amount;
        c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), k.manColumn}, {s("往来单位名称"), s("TheUnit")},
            {s("往来单位简码"), s("UnitCode")}};
        // Columns 5 to 8 take the kind's settleTitles. QStringList::value gives an empty title for
        // any missing entry instead of failing.
        const QStringList titles = k.settleTitles;
        c.detailColumns = {{s("SH"), s("序号"), ColumnKind::Integer, 45}, {s("BusBillCode"), s("业务单据号"), ColumnKind::Text, 150},
            {s("BillType"), s("单据类型"), ColumnKind::Text, 90}, {s("ItemMoney"), s("单据金额"), ColumnKind::Money, 90},
            {s("ItemDiscount"), s("优惠金额"), ColumnKind::Money, 90}, {s("ItemDue"), titles.value(0), ColumnKind::Money, 90},
            {s("ItemGeted"), titles.value(1), ColumnKind::Money, 90}, {s("ItemOpen"), titles.value(2), ColumnKind::Money, 90},
            {s("ThisGet"), titles.value(3), ColumnKind::Money, 90}, {s("GetNote"), s("备注"), ColumnKind::Text, 160}};
        QStringList fields;
        for (const GridColumn &d : c.detailColumns)
            fields << d.field;
        // SettledLines builds the settlement lines' query from the field list, which is passed in
        // grid order.
        c.detailSelect = SettledLines::select(kind, fields.join(QStringLiteral(", ")));
        // Returning here keeps the goods line grid after the switch from replacing these money
        // lines.
        return c;
    }
    case LineLayout::Fee: {
        const bool income = kind == BillKind::SRDJ;
        // Income and expense differ only in the note caption and the InputDate caption (入录时间
        // versus 录入时间).
        c.columns = {billCode, dDate, {k.manColumn, s("经手人")}, {s("BillMoney"), s("单据金额"), ColumnKind::Money, 90},
            {k.noteColumn, income ? s("收入说明") : s("支出说明"), ColumnKind::Text, 150},
            {k.remarkColumn, s("备注"), ColumnKind::Text, 150}, isSh, hidden({s("IsPrint"), QString(), ColumnKind::Bool, 40}),
            operMan, {s("InputDate"), income ? s("入录时间") : s("录入时间"), ColumnKind::DateTime, 140}, lastDate,
            hidden({s("BankID"), QString(), ColumnKind::Integer, 40}), {s("BankCode"), s("卡号"), ColumnKind::Text, 120},
            {s("BankName"), s("银行名称"), ColumnKind::Text, 120}, shMan};
        c.select = QStringLiteral("SELECT BillCode, dDate, %1, BillMoney, %2, %3, IsSH, IsPrint, OperMan, InputDate, "
                                  "LastDate, BankID, BankCode, BankName, SHMan FROM %4")
                       .arg(k.manColumn, k.noteColumn, k.remarkColumn, k.header);
        c.sums = s("单据金额");
        c.searchFields = {{s("单据编号"), s("BillCode")}, {s("经手人"), k.manColumn}};
        c.detailColumns = {{s("SH"), s("序号"), ColumnKind::Integer, 45}, {s("FeeName"), s("费用项目"), ColumnKind::Text, 200},
            {s("FeeMoney"), s("金额"), ColumnKind::Money, 90}, {s("FeeNote"), s("备注"), ColumnKind::Text, 200}};
        c.detailSelect = detailSelect(k, c.detailColumns);
        return c;
    }
    default:
        break;
    }
    // Only the goods layouts reach this point: Priced, Plain and StockTake break out of the
    // switch, while the money layouts returned above.
    c.detailColumns = goodsDetail(k.layout);
    c.detailSelect = detailSelect(k, c.detailColumns);
    return c;
}

} // namespace

DocumentListConfig documentListConfig(BillKind kind)
{
    DocumentListConfig c = configFor(kind);
    // The version of each bill the list shows: deleting from the list deletes that
    // version only, never a bill stored under the number since.
    const QString from = QStringLiteral(" FROM ") + documentKind(kind).header;
    // The last " FROM <header>" marks the end of the field list. For example, "... BillQty FROM
    // CKDB" becomes "... BillQty, RowVer FROM CKDB". The assert expects every select to name the
    // kind's header table.
    const qsizetype at = c.select.lastIndexOf(from);
    Q_ASSERT(at > 0);
    c.select.insert(at, QStringLiteral(", RowVer"));
    // Appended last, so the grid's order still matches the select, where RowVer is now the final
    // field.
    c.columns << hidden({QStringLiteral("RowVer"), QString(), ColumnKind::Integer, 40});
    return c;
}
