/*
 * Builds the customer and supplier management page entirely from data handed to TfrmPartnerPage:
 * the grid columns, the search fields, the page's messages and Excel import target, and a factory
 * for the edit window. The class adds nothing beyond its constructor, so all behaviour comes from
 * TfrmPartnerPage working on these values.
 */
#include "tfrmzlcustom.h"

#include "tfrmeditcustom.h"

namespace {

GridColumns columns()
{
    using K = ColumnKind;
    // Each entry is field, caption and optionally kind and width; CusType, the two prepayment
    // balances and ClassID are built with hidden(), so they stay in the column list without a
    // visible column.
    return { { QStringLiteral("CusCode"), QStringLiteral("编码"), K::Text, 90 },
        { QStringLiteral("CusName"), QStringLiteral("客户供应商名称"), K::Text, 180 },
        { QStringLiteral("IMCode"), QStringLiteral("拼音码"), K::Text, 90 },
        { QStringLiteral("CusMan"), QStringLiteral("主联系人") },
        { QStringLiteral("CusAddr"), QStringLiteral("联系地址"), K::Text, 180 },
        { QStringLiteral("CusPhone"), QStringLiteral("联系电话"), K::Text, 110 },
        { QStringLiteral("CusEmail"), QStringLiteral("电子邮箱"), K::Text, 130 },
        { QStringLiteral("CusUrl"), QStringLiteral("公司网址"), K::Text, 130 },
        { QStringLiteral("CusFax"), QStringLiteral("传真"), K::Text, 110 },
        { QStringLiteral("CusNote"), QStringLiteral("备注"), K::Text, 150 },
        { QStringLiteral("CusBank"), QStringLiteral("开户行"), K::Text, 130 },
        { QStringLiteral("CusAccNo"), QStringLiteral("开户账号"), K::Text, 130 },
        { QStringLiteral("CusTaxNo"), QStringLiteral("税号"), K::Text, 130 },
        GridColumn(QStringLiteral("CusType"), QStringLiteral("CusType")).hidden(),
        { QStringLiteral("CusState"), QStringLiteral("使用状态"), K::Text, 70 },
        { QStringLiteral("InputDate"), QStringLiteral("录入时间"), K::DateTime, 140 },
        { QStringLiteral("LastModDate"), QStringLiteral("最后修改时间"), K::DateTime, 140 },
        { QStringLiteral("OperMan"), QStringLiteral("操作员"), K::Text, 80 },
        GridColumn(QStringLiteral("YsMoney"), QStringLiteral("预收款余额"), K::Money).hidden(),
        GridColumn(QStringLiteral("YfMoney"), QStringLiteral("预付款余额"), K::Money).hidden(),
        { QStringLiteral("CusPrice"), QStringLiteral("商品折扣"), K::Price, 80 },
        GridColumn(QStringLiteral("ClassID"), QStringLiteral("ClassID"), K::Integer).hidden() };
}

SearchFields searchFields()
{
    // Each pair is a caption offered for searching and the field it searches; the captions are
    // separate from the column captions, as 客户,供应商名称 against 客户供应商名称 shows.
    return { { QStringLiteral("编码"), QStringLiteral("CusCode") },
        { QStringLiteral("拼音码"), QStringLiteral("IMCode") },
        { QStringLiteral("客户,供应商名称"), QStringLiteral("CusName") },
        { QStringLiteral("联系人"), QStringLiteral("CusMan") },
        { QStringLiteral("联系地址"), QStringLiteral("CusAddr") },
        { QStringLiteral("联系电话"), QStringLiteral("CusPhone") },
        { QStringLiteral("电子邮箱"), QStringLiteral("CusEmail") },
        { QStringLiteral("网址"), QStringLiteral("CusUrl") }, { QStringLiteral("传真"), QStringLiteral("CusFax") },
        { QStringLiteral("开户行"), QStringLiteral("CusBank") },
        { QStringLiteral("开户帐号"), QStringLiteral("CusAccNo") },
        { QStringLiteral("税号"), QStringLiteral("CusTaxNo") },
        { QStringLiteral("状态"), QStringLiteral("CusState") } };
}

} // namespace

// The braced group fills TfrmPartnerPage's message and import settings in order: two no-record
// messages, the delete confirmation, the import window caption and the import target. Each call of
// the lambda makes a new TfrmEditCustom and returns it as its TfrmPartnerInput base.
TfrmZlCustom::TfrmZlCustom(Tdm &dm, QWidget *parent)
    : TfrmPartnerPage(
        dm, QStringLiteral("frmZlCustom"), QStringLiteral("客户,供应商资料管理"), Partners::customer(), columns(),
        searchFields(),
        { QStringLiteral("当前没有客户,供应商记录。"), QStringLiteral("当前没有客户，供应商记录。"),
            QStringLiteral("是否真的要删除当前选中的客户,供应商信息。"), QStringLiteral("往来单位EXCEL文件导入"), SheetImport::Target::Partners },
        [](Tdm &dm, QWidget *parent) -> TfrmPartnerInput * { return new TfrmEditCustom(dm, parent); }, parent)
{ }
