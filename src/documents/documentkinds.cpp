/*
 * Builds, once, a fixed table of the twelve bill kinds of the documents library. Each entry holds
 * the kind's header and line tables, code prefix, form names, print kind, line layout, stock and
 * account signs, and the captions, labels and messages its editor and list page show. build
 * appends the kinds in a fixed order, and documentKind indexes the table by BillKind's number, so
 * that order must match the enum. The four money kinds share a base made by the money lambda and
 * differ only in fields set afterwards. Name lookups and the receipt and payment settled-item
 * lists return references or pointers into function-local statics, which stay valid for the rest
 * of the program.
 */
#include "documentkinds.h"

namespace {

// Values of the print service's TBillType (the documents library sits below it).
enum ReportKindValue { btCKJH = 0, btCKTH, btSXCH, btSXTH, btSPRK, btSPCK, btKCPD, btSRDJ, btZCDJ, btSXSK, btCKFK,
    // Names after btCKJH take consecutive values, so btSPRK is 4 and btCKFK is 10. Inserting a
    // name mid-list would shift every later report kind, while btCKDB is pinned at 37 on its own.
    btCKDB = 37 };

// Decodes the literal's bytes as UTF-8, which the Chinese captions and messages below need in
// order to come out as the right characters.
QString s(const char *text) { return QString::fromUtf8(text); }

// Builds one DocumentKind per bill kind and appends it. The append position is the index
// documentKind uses, so a new kind must be appended where its BillKind number puts it.
QList<DocumentKind> build()
{
    QList<DocumentKind> t;

    // This one variable is reused for the first eight kinds, and each is reset with k = {} before
    // its fields are set.
    DocumentKind k{};
    k.kind = BillKind::CKJH;
    k.header = s("CKJH"); k.lines = s("CKJH_2"); k.prefix = s("JH.");
    k.editorName = s("TfrmCKJHBill"); k.listName = s("TfrmCKJH");
    k.title = s("采购进货单"); k.moduleKey = s("mmCKJH");
    // pickerType, fillCode and scanCode are set separately. The return kinds below keep the
    // pickerType of their forward kind (JH or SX), while their fill and scan codes follow their
    // own prefix (TH or ST).
    k.pickerType = s("JH"); k.fillCode = s("JH"); k.scanCode = s("JH");
    k.reportKind = btCKJH; k.layout = LineLayout::Priced;
    k.manColumn = s("JhMan"); k.noteColumn = s("JhNote"); k.partnered = true;
    // changesCost is set only for CKJH, CKTH and SPRK in this table; every other kind keeps the
    // default. stockSign is +1 for CKJH, SXTH, SPRK and KCPD, -1 for CKTH, SXCH and SPCK, and not
    // set for CKDB.
    k.stockSign = +1; k.changesCost = true;
    k.captionNew = s("新建采购入库单"); k.captionEdit = s("编辑采购入库单"); k.captionView = s("查看采购入库单");
    k.priceTitle = s("进价"); k.partnerLabel = s("供 应  商"); k.warehouseLabel = s("收货仓"); k.remarkLabel = s("摘要说明");
    k.partnerRequired = s("请选择供应商。"); k.warehouseRequired = s("请选择入库的仓库。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如，颜色、尺码、数量、单价等");
    k.notSavedForAudit = s("单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("错误：");
    k.settledBy = s("JHFK_2"); k.settledMessage = s("单据去审失败，已发生付款记录，此单据不能去审。");
    // The list texts fill the list page's members in declaration order. These kinds give twelve,
    // and any member past the twelfth keeps its default; CKDB and the settlement and fee kinds
    // give more.
    k.list = {s("采购入库单管理"), s("当前没有采购入库单记录。"), s("当前没有采购入库单记录。"), s("当前没有采购入库单记录。"),
        s("当前没有采购入库单据。"), s("没有采购入库单据。"), s("已审核单据不能修改，请去审后再修改。"),
        s("已审核的单据不能删除，请去审后再删除。"), s("要删除当前选中的采购入库单？"),
        s("单据已经处于审核状态，不需再执行此操作。"), s("单据已经处于未审核状态，不需再执行此操作。"),
        s("删除失败。错误信息：")};
    t << k;

    // Without this reset, fields set only for an earlier kind would carry over. For example, SXCH
    // sets no changesCost, so it would inherit true from CKTH.
    k = {};
    k.kind = BillKind::CKTH;
    k.header = s("CKTH"); k.lines = s("CKTH_2"); k.prefix = s("TH.");
    k.editorName = s("TfrmCKTHBill"); k.listName = s("TfrmCKTH");
    k.title = s("采购退货单"); k.moduleKey = s("mmCKTH");
    k.pickerType = s("JH"); k.fillCode = s("TH"); k.scanCode = s("TH");
    k.reportKind = btCKTH; k.layout = LineLayout::Priced;
    k.manColumn = s("ThMan"); k.noteColumn = s("ThNote"); k.partnered = true;
    k.stockSign = -1; k.changesCost = true;
    k.captionNew = s("新建采购退货单"); k.captionEdit = s("编辑采购退货单"); k.captionView = s("浏览采购退货单");
    k.priceTitle = s("退价"); k.partnerLabel = s("供 应  商"); k.warehouseLabel = s("退货仓库 "); k.remarkLabel = s("摘要说明");
    k.partnerRequired = s("请选择待退货的供应商名称。"); k.warehouseRequired = s("请选择退货的出货仓库。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、数量、单价、折扣等。");
    k.notSavedForAudit = s("单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("错误：");
    k.settledBy = s("JHFK_2"); k.settledMessage = s("单据去审失败，已有付款记录，不能去审。");
    k.list = {s("采购退货单管理"), s("当前没有采购退货单记录。"), s("当前没有采购退货单记录。"), s("当前没有采购退货单记录。"),
        s("当前没有采购退货单据。"), s("当前没有采购退货单据。"), s("已审核的单据不能修改，请去审后再修改。"),
        s("已审核的单据不能删除，请去审后再删除。"), s("要删除当前选中的采购退货单？"),
        s("单据已经处于审核状态，不能执行此操作。"), s("单据已经处于未审核状态。不需执行此操作。"),
        s("删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::SXCH;
    k.header = s("SXCH"); k.lines = s("SXCH_2"); k.prefix = s("SX.");
    k.editorName = s("TfrmSXCHBill"); k.listName = s("TfrmSXCH");
    k.title = s("销售出货单"); k.moduleKey = s("mmSXCH");
    k.pickerType = s("SX"); k.fillCode = s("SX"); k.scanCode = s("SX");
    k.reportKind = btSXCH; k.layout = LineLayout::Priced;
    k.manColumn = s("SXMan"); k.noteColumn = s("SxNote"); k.partnered = true;
    k.stockSign = -1;
    k.captionNew = s("新建销售出货单"); k.captionEdit = s("编辑销售出库单"); k.captionView = s("浏览销售出货单");
    k.priceTitle = s("售价"); k.partnerLabel = s("销售客户"); k.warehouseLabel = s("出库仓库 "); k.remarkLabel = s("销售备注");
    k.partnerRequired = s("请选择销售出库客户。"); k.warehouseRequired = s("请选择出库仓库。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、折扣、数量，单价等");
    k.notSavedForAudit = s("单据尚未保存，不能执行审核操作。");
    // auditErrorIsWarning is set true only for the kinds that use this same prefix (SXCH, SXTH,
    // SPRK, CKDB and JHFK); the others keep the default.
    k.auditErrorPrefix = s("提示："); k.auditErrorIsWarning = true;
    // settledBy equals the lines table of the kind that settles this one (JHFK_2 for the purchase
    // kinds, SXSK_2 for the sales kinds) and pairs with settledMessage. SPRK, SPCK, KCPD, CKDB and
    // the money kinds set neither.
    k.settledBy = s("SXSK_2"); k.settledMessage = s("单据去审失败，已有收款记录，不能去审。");
    k.list = {s("销售出库单管理"), s("当前没有销售出库单记录。"), s("当前没有销售出库单记录。"), s("当前没有销售出库单记录。"),
        s("当前没有销售出库单据。"), s("当前没有销售出库单据。"), s("已审核的单据不能修改，请去审后再修改。"),
        s("单据已审核不能删除，请去审后再删除。"), s("要删除当前选中的销售出库单？"),
        s("单据已经处于审核状态，不需执行此操作。"), s("单据已经处于未审核状态，不需执行此操作。"),
        s("单据删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::SXTH;
    k.header = s("SXTH"); k.lines = s("SXTH_2"); k.prefix = s("ST.");
    k.editorName = s("TfrmSXTHBill"); k.listName = s("TfrmSXTH");
    k.title = s("销售退货单"); k.moduleKey = s("mmSXTH");
    k.pickerType = s("SX"); k.fillCode = s("ST"); k.scanCode = s("ST");
    k.reportKind = btSXTH; k.layout = LineLayout::Priced;
    k.manColumn = s("SXMan"); k.noteColumn = s("SxNote"); k.partnered = true;
    k.stockSign = +1;
    k.captionNew = s("新建销售退货单"); k.captionEdit = s("编辑销售退货单"); k.captionView = s("浏览销售退货单");
    k.priceTitle = s("退价"); k.partnerLabel = s("销售客户"); k.warehouseLabel = s("退货仓库 "); k.remarkLabel = s("销退备注");
    k.partnerRequired = s("请选择销退的客户名称。"); k.warehouseRequired = s("请选择退货仓库。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、数量、单价等");
    k.notSavedForAudit = s("本单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("提示："); k.auditErrorIsWarning = true;
    k.settledBy = s("SXSK_2"); k.settledMessage = s("单据去审失败，已有收款记录，不能去审。");
    k.list = {s("销售退货单管理"), s("当前没有销售退货单记录。"), s("当前没有销售退货单记录。"), s("当前没有销售退货单记录。"),
        s("当前没有销售退货单据。"), s("当前没有销售退货单据。"), s("已审核单据不能修改，请去审后再修改。。。"),
        s("已审核的单据不能删除，请去审后再删除。"), s("是否真的要删除当前选中的销售退货单？"),
        s("单据已经处于审核状态。不需要执行此操作"), s("单据已经处于未审核状态。不需要执行此操作"),
        s("单据删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::SPRK;
    k.header = s("SPRK"); k.lines = s("SPRK_2"); k.prefix = s("RK.");
    k.editorName = s("TfrmSPRKBill"); k.listName = s("TfrmSPRK");
    k.title = s("其它入库单"); k.moduleKey = s("mmRKDJ");
    k.pickerType = s("RK"); k.fillCode = s("RK"); k.scanCode = s("RK");
    k.reportKind = btSPRK; k.layout = LineLayout::Plain;
    // SPRK has no partner, so partnerLabel and partnerRequired stay empty, while the in/out type
    // gets its own label and required message.
    k.manColumn = s("RKMan"); k.noteColumn = s("RKNote"); k.remarkColumn = s("RKRemark"); k.hasInOutType = true;
    k.stockSign = +1; k.changesCost = true;
    k.priceTitle = s("单价");
    k.captionNew = s("新建其它入库单"); k.captionEdit = s("编辑其它入库单"); k.captionView = s("浏览其它入库单");
    k.warehouseLabel = s("入库仓库 "); k.noteLabel = s("入库说明"); k.remarkLabel = s("备注信息"); k.typeLabel = s("入库类型");
    k.moneyLabel = s("单据金额"); k.qtyLabel = s("单据数量");
    // Eleven widths are given here, as for KCPD and CKDB; the other line-item kinds set none and
    // keep the default.
    k.columnWidths = {40, 82, 110, 57, 59, 88, 44, 63, 61, 84, 114};
    k.warehouseRequired = s("请选择入库仓库。"); k.typeRequired = s("请选择入库类型。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、数量等。");
    k.notSavedForAudit = s("单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("提示："); k.auditErrorIsWarning = true;
    k.list = {s("其它入库单管理"), s("当前没有其它入库单记录。"), s("当前没有其它入库单记录。"), s("当前没有其它入库单记录。"),
        s("没有其它入库单据。"), s("当前没有其它入库单据。"), s("已审核的单据不能修改，请去审后再修改。"),
        s("单据已审核不能删除，请去审后再删除。"), s("是否真的要删除当前选中的其它入库单？"),
        s("单据已经处于审核状态，不需执行此操作。"), s("单据已经处于未审核状态，不需执行此操作。"),
        s("单据删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::SPCK;
    k.header = s("SPCK"); k.lines = s("SPCK_2"); k.prefix = s("CK.");
    k.editorName = s("TfrmSPCKBill"); k.listName = s("TfrmSPCK");
    k.title = s("其它出库单"); k.moduleKey = s("mmCKDJ");
    k.pickerType = s("CK"); k.fillCode = s("CK"); k.scanCode = s("CK");
    k.reportKind = btSPCK; k.layout = LineLayout::Plain;
    k.manColumn = s("CKMan"); k.noteColumn = s("CKNote"); k.remarkColumn = s("CKRemark"); k.hasInOutType = true;
    k.stockSign = -1;
    k.priceTitle = s("单价");
    k.captionNew = s("新建其它出库单"); k.captionEdit = s("编辑其它出库单"); k.captionView = s("浏览商品出库单");
    k.warehouseLabel = s("出库仓库"); k.noteLabel = s("出库说明"); k.remarkLabel = s("备注信息"); k.typeLabel = s("出库类型");
    k.moneyLabel = s("单据金额"); k.qtyLabel = s("合计数量");
    k.warehouseRequired = s("请选择出库的仓库。"); k.typeRequired = s("请选择出库类型。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、数量等。");
    k.notSavedForAudit = s("本单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("审核失败。");
    k.list = {s("其它出库单管理"), s("当前没有其它出库单记录。"), s("当前没有其它出库单记录。"), s("当前没有其它出库单记录。"),
        s("当前没有其它出库单据。"), s("当前没有其它出库单据。"), s("已审核的单据不能修改，请去审后再修改。"),
        s("单据已审核不能删除，请去审后再删除。"), s("是否真的要删除当前选中的商品出库？"),
        s("单据已经处于审核状态。。。不需要执行此操作。"), s("单据已经处于未审核状态。不需执行此操作。。。"),
        s("单据删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::KCPD;
    k.header = s("KCPD"); k.lines = s("KCPD_2"); k.prefix = s("PD.");
    k.editorName = s("TfrmKCPDBill"); k.listName = s("TfrmKCPD");
    k.title = s("库存盘点单"); k.moduleKey = s("mmKCPD");
    // KCPD sets no scanCode, priceTitle or partner fields and is the only kind with the StockTake
    // layout. pickNeedsWarehouse and alreadySaved are set only here.
    k.pickerType = s("PD"); k.fillCode = s("PD");
    k.reportKind = btKCPD; k.layout = LineLayout::StockTake;
    k.manColumn = s("PDMan"); k.noteColumn = s("PDNote"); k.remarkColumn = s("PDRemark");
    k.stockSign = +1;
    k.captionNew = s("新建商品盘点单"); k.captionEdit = s("编辑商品盘点单"); k.captionView = s("浏览商品盘点单");
    k.warehouseLabel = s("盘点仓库"); k.noteLabel = s("盘点说明"); k.remarkLabel = s("盘点备注");
    k.warehouseRequired = s("请选择盘点的仓库。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如：颜色、尺码、数量等");
    k.notSavedForAudit = s("本单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("错误：");
    k.pickNeedsWarehouse = s("请选择待盘点的仓库。");
    k.columnWidths = {40, 84, 114, 55, 56, 118, 48, 76, 78, 81, 94};
    k.alreadySaved = s("本单据已经保存，请新增另一张单据。");
    k.list = {s("库存盘点单管理"), s("当前没有库存盘点单记录。"), s("当前没有商品库存盘点单记录。"),
        s("当前没有商品库存盘点单记录。"), s("当前没有商品库存盘点单据。"), s("当前没有商品库存盘点单据。"),
        s("已审核的单据不能修改，请去审后再修改。"), s("已审核的单据不能删除，请去审后再删除。"),
        s("是否真的要删除当前选中的商品库存盘点单？"), s("单据已经处于审核状态，不需再执行此操作。"),
        s("单据已经处于未审核状态，不需执行此操作。"), s("单据删除失败。错误信息：")};
    t << k;

    k = {};
    k.kind = BillKind::CKDB;
    k.header = s("CKDB"); k.lines = s("CKDB_2"); k.prefix = s("DB.");
    k.editorName = s("TfrmCKDBBill"); k.listName = s("TfrmCKDB");
    k.title = s("仓库调拨单"); k.moduleKey = s("mmCKDB");
    // scanCode is RK, the same as SPRK's, not this kind's own DB. stockSign is not set;
    // inWarehouseLabel, inWarehouseRequired and sameWarehouse are set only for this kind.
    k.pickerType = s("DB"); k.fillCode = s("DB"); k.scanCode = s("RK");
    k.reportKind = btCKDB; k.layout = LineLayout::Plain;
    k.manColumn = s("DBMan"); k.noteColumn = s("DBNote");
    k.priceTitle = s("单价");
    k.captionNew = s("新建仓库调拨单"); k.captionEdit = s("编辑仓库调拨单"); k.captionView = s("查看仓库调拨单");
    k.warehouseLabel = s("调出仓库"); k.inWarehouseLabel = s("调入仓库"); k.remarkLabel = s("摘要说明");
    k.warehouseRequired = s("请选择调出的仓库。"); k.inWarehouseRequired = s("请选择调入的仓库。");
    k.sameWarehouse = s("调出与调入仓库相同，不能执行操作，请重新选择。");
    k.incompleteLines = s("表格中的商品资料填写不完整。如:颜色、尺码、数量、单价");
    k.notSavedForAudit = s("单据尚未保存，不能执行审核操作。");
    k.auditErrorPrefix = s("提示："); k.auditErrorIsWarning = true;
    k.gridHint = false;
    k.columnWidths = {40, 75, 113, 55, 58, 102, 49, 62, 66, 95, 88};
    // Fifteen texts: the last three fill members that the kinds above leave at their defaults.
    k.list = {s("仓库调拨单据管理"), s("当前没有仓库调拨单记录。"), s("当前没有仓库调拨单记录。"), s("当前没有仓库调拨记录。"),
        s("当前没有仓库调拨单据。"), s("当前没有仓库调拨单据。"), s("已审核单据不能修改，请去审后再修改。"),
        s("已审核的单据不能删除，请去审后再删除。"), s("是否真的要删除当前选中的仓库调拨？"),
        s("单据已经处于审核状态，不需再执行此操作。"), s("单据已经处于去核状态，不需再执行此操作。"),
        s("删除失败。错误信息："), s("单据去核成功。"), s("单据去核失败。"), s("已成功删除本张单据信息。")};
    t << k;

    // Builds the shared part of the four money kinds and derives names from header. For "SXSK" it
    // gives lines "SXSK_2", editorName "TfrmSXSKBill" and listName "TfrmSXSK", the scheme the
    // kinds above spell out. partnered is true only for the Settlement layout, so the two fee
    // kinds have none.
    const auto money = [&](BillKind kind, const char *header, const char *prefix, const char *title, int report,
                           LineLayout layout, const char *man, const char *note, const char *remark) {
        DocumentKind m{};
        m.kind = kind;
        m.header = s(header); m.lines = s(header) + s("_2"); m.prefix = s(prefix);
        m.editorName = s("Tfrm") + s(header) + s("Bill"); m.listName = s("Tfrm") + s(header);
        m.title = s(title); m.reportKind = report; m.layout = layout;
        m.manColumn = s(man); m.noteColumn = s(note); m.remarkColumn = s(remark);
        m.partnered = layout == LineLayout::Settlement;
        m.gridHint = false;
        m.notSavedForAudit = s("本单据尚未保存，不能执行审核操作。");
        return m;
    };

    // The payment differs from the receipt only where its own texts are given; the
    // rest (messages of the checks and the list page) are the receipt's.
    const auto settlement = [&](BillKind kind, const char *header, const char *prefix, const char *title, int report,
                                const char *man, const char *note) {
        // The empty remark leaves remarkColumn empty for both settlement kinds.
        DocumentKind m = money(kind, header, prefix, title, report, LineLayout::Settlement, man, note, "");
        m.remarkLabel = s("摘要说明");
        m.accountRequired = s("请选择收入帐户。");
        m.partnerRequired = s("请选择待收款的客户名称。");
        m.incompleteLines = s("表格中的业务单据信息填写不完整。");
        m.columnWidths = {40, 120, 81, 90, 80, 90, 80, 90, 90, 110};
        // The caption is left null here and set per kind below. There are sixteen texts, one more
        // than CKDB gives.
        m.list = {QString(), s("当前没有收款单记录。"), s("当前没有收款单记录。"), s("当前没有收款单记录。"),
            s("当前没有收款单据。"), s("当前没有收款单据。"), s("已审核的单据不能修改，请去审后再修改。"),
            s("已审核的单据不能删除，请作去审处理后再删除。"), s("是否真的要删除当前选中的收款单？"),
            s("单据已经处于审核状态，不需执行此操作。"), s("单据已经处于未审核状态，不需执行此操作。"),
            s("删除失败。错误信息："), s("单据去审已成功。"), s("单据去审失败。"), s("已成功删除本张单据信息。"),
            s("单据审核已成功。")};
        return m;
    };
    // The two settlement kinds differ in pickerType (OUT or IN), labels, settleTitles and
    // accountSign. SXSK keeps the default auditErrorPrefix, while JHFK sets one.
    DocumentKind m = settlement(BillKind::SXSK, "SXSK", "SK.", "销售收款单", btSXSK, "SKMan", "SKNote");
    m.moduleKey = s("mmSXSK"); m.pickerType = s("OUT");
    m.captionNew = s("新建收款单"); m.captionEdit = s("编辑收款单"); m.captionView = s("浏览收款单");
    m.partnerLabel = s("收款客户"); m.accountLabel = s("收入帐户 "); m.moneyLabel = s("本次收款");
    m.settleTitles = {s("本单应收"), s("已收金额"), s("未收金额"), s("本次收款")};
    m.accountSign = +1;
    m.list.caption = s("收款单据管理");
    t << m;

    m = settlement(BillKind::JHFK, "JHFK", "FK.", "采购付款单", btCKFK, "FKMan", "FKNote");
    m.moduleKey = s("mmCKFK"); m.pickerType = s("IN");
    m.captionNew = s("新建付款单"); m.captionEdit = s("编辑付款单"); m.captionView = s("浏览付款单");
    m.partnerLabel = s("供 应  商"); m.accountLabel = s("付款帐户 "); m.moneyLabel = s("付款金额");
    m.settleTitles = {s("本单应付"), s("已付金额"), s("未付金额"), s("本次付款")};
    m.accountSign = -1;
    m.auditErrorPrefix = s("提示："); m.auditErrorIsWarning = true;
    m.list.caption = s("采购付款单据管理");
    m.list.alreadyUnaudited = s("单据已经处于去审状态，不需执行此操作。");
    m.list.deleteError = s("单据删除失败。错误信息：");
    t << m;

    // The fee kinds add the Fee layout and shared incompleteLines and moneyLabel texts to the
    // money base. priceTitle, zeroMoney, the account texts and the column widths are set per kind
    // below.
    const auto fee = [&](BillKind kind, const char *header, const char *prefix, const char *title, int report,
                         const char *man, const char *note, const char *remark) {
        DocumentKind f = money(kind, header, prefix, title, report, LineLayout::Fee, man, note, remark);
        f.incompleteLines = s("表格中的费用项目资料填写不完整。");
        f.moneyLabel = s("单据金额");
        return f;
    };
    m = fee(BillKind::SRDJ, "SRDJ", "SR.", "日常收入单", btSRDJ, "SRMan", "SRNote", "SRRemark");
    m.moduleKey = s("mmSRDJ");
    m.captionNew = s("新建收入单据"); m.captionEdit = s("编辑收入单据"); m.captionView = s("浏览收入单");
    m.accountLabel = s("收入帐户 "); m.noteLabel = s("收入说明"); m.remarkLabel = s("摘要说明"); m.priceTitle = s("收入金额");
    m.accountRequired = s("请选择收入帐户。");
    m.zeroMoney = s("本次发生的单据金额为0,请正确填好本次金额。");
    m.accountSign = +1;
    m.auditErrorPrefix = s("审核失败。");
    // Four widths here, against eleven for the stock kinds and ten for the settlement kinds.
    m.columnWidths = {40, 351, 114, 288};
    m.list = {s("日常收入管理"), s("当前没有收入单据记录。"), s("当前没有收入单据记录。"), s("当前没有收入单据记录。"),
        s("没有收入单据记录。"), s("当前没有收入单据记录。"), s("已审核的单据不能修改，请作去审处理后再修改。"),
        s("单据已审核不能删除，请作去审处理后再删除。"), s("是否真的要删除当前选中的收入单据？"),
        s("此单据已经处于审核状态，不需执行此操作。"), s("此单据已经处于未审核状态，不需执行此操作。"),
        s("单据删除失败。错误信息："), s("单据去审成功。"), s("单据去审失败。"), s("已成功删除本张单据信息。")};
    t << m;

    m = fee(BillKind::ZCDJ, "ZCDJ", "ZC.", "日常支出单", btZCDJ, "ZCMan", "ZCNote", "ZCRemark");
    m.moduleKey = s("mmZCDJ");
    m.captionNew = s("新建支出单据"); m.captionEdit = s("编辑支出单据"); m.captionView = s("浏览支出单");
    m.accountLabel = s("支出帐户 "); m.noteLabel = s("支出说明"); m.remarkLabel = s("备注信息"); m.priceTitle = s("支出金额");
    m.accountRequired = s("请选择支出帐户。");
    m.zeroMoney = s("本次发生的单据金额为0,请正确填好金额。");
    // accountSign is +1 for SRDJ and SXSK and -1 for ZCDJ and JHFK; the line-item kinds do not set
    // it.
    m.accountSign = -1;
    m.auditErrorPrefix = s("单据审核失败。");
    m.columnWidths = {40, 306, 99, 264};
    m.list = {s("日常支出管理"), s("当前没有支出单据记录。"), s("当前没有支出单据记录。"), s("当前没有支出单据记录。"),
        s("没有支出单据记录。"), s("当前没有支出单据记录。"), s("本单据已审核，修改失败，请作去审处理后再修改。"),
        s("本单据已审核不能删除，请作去审处理后再删除。"), s("是否真的要删除当前选中的支出单据？"),
        s("此单据已经处于审核状态，不需执行此操作。"), s("此单据已经处于未审核状态，不需执行此操作。"),
        s("单据删除失败。错误信息："), s("单据去审成功。"), s("单据去审失败。"), s("已成功删除本张单据信息。")};
    t << m;
    return t;
}

} // namespace

// The table is built on the first call only; C++ guarantees a function-local static is initialized
// once, even under concurrent first calls.
const QList<DocumentKind> &documentKinds()
{
    static const QList<DocumentKind> table = build();
    return table;
}

const DocumentKind &documentKind(BillKind kind)
{
    // Indexes by BillKind's integer value, so it is correct only while the order CKJH, CKTH, SXCH,
    // SXTH, SPRK, SPCK, KCPD, CKDB, SXSK, JHFK, SRDJ, ZCDJ matches BillKind's numbering. QList::at
    // expects an index within the twelve entries.
    return documentKinds().at(int(kind));
}

const DocumentKind *findDocumentKind(const QString &name)
{
    // Compares the name case-insensitively with the header, editor form name and list form name,
    // and returns the first kind that matches. For example, "tfrmckdb" finds CKDB through its
    // listName. Each of those names is non-empty above, so an empty name yields nullptr.
    for (const DocumentKind &k : documentKinds()) {
        if (k.header.compare(name, Qt::CaseInsensitive) == 0 || k.editorName.compare(name, Qt::CaseInsensitive) == 0
            || k.listName.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

const QList<SettledItemKind> &settledItemKinds(BillKind kind)
{
    // SX, ST, JH and TH are the first two characters of the prefixes of SXCH, SXTH, CKJH and CKTH.
    // The third entry of each list names ZlInitMoney instead of a bill header. The sign is +1 for
    // forward kinds and -1 for returns.
    static const QList<SettledItemKind> receipts{{s("SX"), s("SXCH"), s("销售出货单"), +1, 0},
        {s("ST"), s("SXTH"), s("销售退货单"), -1, 0}, {s("YS"), s("ZlInitMoney"), s("期初应收款"), +1, 1}};
    static const QList<SettledItemKind> payments{{s("JH"), s("CKJH"), s("采购入库单"), +1, 0},
        {s("TH"), s("CKTH"), s("采购退货单"), -1, 0}, {s("YF"), s("ZlInitMoney"), s("期初应付款"), +1, 2}};
    static const QList<SettledItemKind> none;
    // Any kind other than SXSK or JHFK gets the shared empty list, so findSettledItem returns
    // nullptr for it.
    return kind == BillKind::SXSK ? receipts : kind == BillKind::JHFK ? payments : none;
}

const SettledItemKind *findSettledItem(BillKind kind, const QString &typeText, const QString &busBillCode)
{
    const QList<SettledItemKind> &items = settledItemKinds(kind);
    // Type text is tried first and wins over the code. Only the argument is trimmed, and the
    // comparison is exact and case-sensitive.
    for (const SettledItemKind &i : items)
        if (i.typeText == typeText.trimmed())
            return &i;
    // The fallback trims the bill code, keeps two characters and upper-cases them, so " sx.0012"
    // gives "SX", which is then compared with each item's prefix.
    const QString prefix = busBillCode.trimmed().left(2).toUpper();
    for (const SettledItemKind &i : items)
        if (i.prefix == prefix)
            return &i;
    return nullptr;
}
