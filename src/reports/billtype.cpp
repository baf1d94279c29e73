/*
 * Maps each TBillType to a ReportKind record holding the type, an identifier, the template title
 * and four dataset names. The table is a static list built on first use and indexed by the enum's
 * integer value, so its entries must stay in enum order. Only the entry count is asserted.
 * Document kinds take a header code and derive the detail names from it, and query kinds take
 * dataset names directly. Two predicates classify types by contiguous enum ranges.
 */
#include "billtype.h"

#include <QList>

namespace {

// The header code fills the fourth to seventh fields as h, h_2, h, h_2. For example, CKJH gives
// CKJH, CKJH_2, CKJH, CKJH_2.
ReportKind doc(TBillType t, const char *name, const char *tmpl, const char *header)
{
    const QString h = QString::fromLatin1(header);
    return {t, name, QString::fromUtf8(tmpl), h, h + QStringLiteral("_2"), h, h + QStringLiteral("_2")};
}

// The detail name defaults to the main name when none is given, and the last two names stay empty.
// btNotGet gets dsQryCountNotGet twice, and btStockViewGroup gets dsQryViewStock and
// dsQryViewStock2.
ReportKind query(TBillType t, const char *name, const char *tmpl, const char *main, const char *detail = nullptr)
{
    const QString m = QString::fromLatin1(main);
    return {t, name, QString::fromUtf8(tmpl), m, detail ? QString::fromLatin1(detail) : m, {}, {}};
}

// The function-local static is built once on the first call, and C++ makes that first
// initialisation run only once even across threads.
const QList<ReportKind> &kinds()
{
    // Position in this list is the lookup key, so an entry inserted or moved out of enum order
    // makes reportKind return another type's record. btPos is written out in full with the SXPOS
    // header and has the same shape that doc produces.
    static const QList<ReportKind> table = {
        doc(btCKJH, "btCKJH", "采购进货", "CKJH"),
        doc(btCKTH, "btCKTH", "采购退货", "CKTH"),
        doc(btSXCH, "btSXCH", "销售出货", "SXCH"),
        doc(btSXTH, "btSXTH", "销售退货", "SXTH"),
        doc(btSPRK, "btSPRK", "商品入库", "SPRK"),
        doc(btSPCK, "btSPCK", "商品出库", "SPCK"),
        doc(btKCPD, "btKCPD", "库存盘点", "KCPD"),
        doc(btSRDJ, "btSRDJ", "收入单", "SRDJ"),
        doc(btZCDJ, "btZCDJ", "支出单", "ZCDJ"),
        doc(btSXSK, "btSXSK", "收款单", "SXSK"),
        doc(btCKFK, "btCKFK", "付款单", "JHFK"),
        query(btNotGet, "btNotGet", "应收账款对单", "dsQryCountNotGet"),
        query(btNotPay, "btNotPay", "应付账款对单", "dsQryCountNotPay"),
        query(btSXDetail, "btSXDetail", "销售出货明细", "dsQrySXCHDetail"),
        query(btSTDetail, "btSTDetail", "销售退货明细", "dsQrySXTHDetail"),
        query(btJHDetail, "btJHDetail", "采购进货明细", "dsQryCKJHDetail"),
        query(btTHDetail, "btTHDetail", "采购退货明细", "dsQryCKTHDetail"),
        query(btRKDetail, "btRKDetail", "入库明细", "dsQrySpRKDetail"),
        query(btCKDetail, "btCKDetail", "出库明细", "dsQrySpCKDetail"),
        query(btPDDetail, "btPDDetail", "盘点明细", "dsQryKCPDDetail"),
        query(btSRDetail, "btSRDetail", "收入明细", "dsQrySRDJDetail"),
        query(btZCDetail, "btZCDetail", "支出明细", "dsQryZCDJDetail"),
        query(btSKCount, "btSKCount", "收款统计", "dsQrySKDJDetail"),
        query(btFKCount, "btFKCount", "付款统计", "dsQryFKDJDetail"),
        query(btDayReport, "btDayReport", "日销售报表", "dsQryDaySale"),
        query(btMonthReport, "btMonthReport", "月度销售报表", "dsQryMonthSale"),
        query(btYearReport, "btYearReport", "年终销售报表", "dsQryYearSale"),
        query(btCustomReport, "btCustomReport", "客户销售排行榜", "dsQryCustomSale"),
        query(btInOutReport, "btInOutReport", "商品出入库明细报表", "dsQryInOutDetail"),
        query(btStockViewSum, "btStockViewSum", "库存报表汇总", "dsQryViewStock"),
        query(btStockViewDetail, "btStockViewDetail", "库存报表明细", "dsQryViewStock2"),
        query(btStockViewGroup, "btStockViewGroup", "库存报表分组", "dsQryViewStock", "dsQryViewStock2"),
        query(btFKDetail, "btFKDetail", "付款单明细", "dsQryJHFKDetail"),
        query(btSKDetail, "btSKDetail", "收款单明细", "dsQrySXSKDetail"),
        query(btSpCos, "btSpCos", "商品销售利润", "dsQryCountSpCos"),
        query(btEmpCos, "btEmpCos", "职员销售利润", "dsQryCountEmpCos"),
        query(btCusCos, "btCusCos", "客户销售利润", "dsQryCountCusCos"),
        doc(btCKDB, "btCKDB", "调拨单", "CKDB"),
        query(btYsSum, "btYsSum", "应收总帐", "dsQryYsSum"),
        query(btYfSum, "btYfSum", "应付总帐", "dsQryYfSum"),
        {btPos, "btPos", QStringLiteral("前台小票"), QStringLiteral("SXPOS"), QStringLiteral("SXPOS_2"),
         QStringLiteral("SXPOS"), QStringLiteral("SXPOS_2")},
        query(btBarCodeBySn, "btBarCodeBySn", "条码", "cdsPrintBarCode"),
        query(btBarCodeBySnName, "btBarCodeBySnName", "条码名称", "cdsPrintBarCode"),
        query(btBarCodeBySnSize, "btBarCodeBySnSize", "条码尺码", "cdsPrintBarCode"),
        query(btBarCodeBySnNamePrice, "btBarCodeBySnNamePrice", "条码名称单价", "cdsPrintBarCode"),
        query(btBarCodeBySnNameSizePrice, "btBarCodeBySnNameSizePrice", "条码名称尺码单价", "cdsPrintBarCode"),
        query(btBarCode, "btBarCode", "标准标签", "cdsPrintBarCode"),
        query(btPosDay, "btPosDay", "前台日销售报表", "dsQryPosDay"),
        query(btPosMonth, "btPosMonth", "前台月销售报表", "dsQryPosMonth"),
        query(btPosDetail, "btPosDetail", "前台销售明细报表", "dsQryPOSSXCHDetail"),
        // The statistics print one layout per grouping: <name>_按供应商 and its siblings.
        query(btCKJHCount, "btCKJHCount", "采购入库统计", "dsQryCKJHCount"),
        query(btCKTHCount, "btCKTHCount", "采购退货统计", "dsQryCKTHCount"),
        query(btSXCHDCount, "btSXCHDCount", "销售出库统计", "dsQrySXCHCount"),
        query(btSXCHCount, "btSXCHCount", "销售出库统计", "dsQrySXCHCount"),
        query(btSXTHCount, "btSXTHCount", "销售退货统计", "dsQrySXTHCount"),
        query(btSPRKCount, "btSPRKCount", "其它入库统计", "dsQrySPRKCount"),
        query(btSPCKCount, "btSPCKCount", "其它出库统计", "dsQrySPCKCount"),
        query(btSXSKCount, "btSXSKCount", "收款统计", "dsQrySXSKCount"),
        query(btJHFKCount, "btJHFKCount", "付款统计", "dsQryJHFKCount"),
        query(btCKDBDetail, "btCKDBDetail", "调拨明细", "dsQryDBDetail"),
        query(btStockSizeMatrix, "btStockSizeMatrix", "库存尺码横排", "dsQrySizeMatrix", "dsQrySizeMatrix2"),
        query(btAging, "btAging", "账龄分析", "dsQryAging"),
        query(btPartnerStatement, "btPartnerStatement", "往来对账单", "dsQryPartnerStatement"),
        query(btBankDetail, "btBankDetail", "银行帐户收支明细", "dsQryBankDetail"),
        query(btBankMoney, "btBankMoney", "银行帐户余额", "dsQryViewBankMoney"),
    };
    // Q_ASSERT is active only in debug builds. It catches a wrong count, but not two entries
    // swapped.
    Q_ASSERT(table.size() == BillTypeCount);
    return table;
}

} // namespace

const ReportKind &reportKind(TBillType type)
{
    // Indexes the table by the enum's value. Raw integers should be checked with isValidBillType
    // first, because QList::at needs an index within range.
    return kinds().at(int(type));
}

bool isValidBillType(int value)
{
    // Accepts 0 up to BillTypeCount minus 1, matching the table's valid indices.
    return value >= 0 && value < BillTypeCount;
}

bool isDocumentKind(TBillType type)
{
    // Document kinds are the contiguous run from btCKJH to btCKFK, plus btCKDB, which sits after
    // the query kinds and is tested separately.
    return (type >= btCKJH && type <= btCKFK) || type == btCKDB;
}

bool isLabelKind(TBillType type)
{
    // Label kinds are the six barcode entries from btBarCodeBySn to btBarCode, which lie next to
    // each other in enum order.
    return type >= btBarCodeBySn && type <= btBarCode;
}
