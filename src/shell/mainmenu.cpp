/*
 * Holds the main menu bar and the home page as constant tables. Each menu is an array of Items
 * giving the objectName (also used as the rights name), the caption, the Action, the separator
 * drawn after the item and a hidden flag. Home tabs hold buttons that name a menu item instead of
 * repeating its action, so a button does whatever its item does. menus() and homeTabs() hand out
 * spans over these arrays, and find() looks an item up by name across all menus.
 */
#include "mainmenu.h"

namespace MainMenu {

namespace {

using A = Action;
using S = Separator;

// Only closing all pages, restarting and exiting are Commands for the main window; locking the
// system is a Modal. A Line separator follows the server settings, the password change, the data
// compaction and the close-all item.
constexpr Item kSystem[] = {
    {"mmSysSet", "系统全局参数设置", A::Modal},
    {"mmNetConn", "服务器连接设置", A::Modal, S::Line},
    {"mmOperMan", "系统操作员管理", A::Page},
    {"mmModWen", "修改密码提示问题", A::Modal},
    {"mmModPas", "修改我的登陆密码", A::Modal, S::Line},
    {"mmBackup", "备份当前账套数据", A::Modal},
    {"mmRest", "恢复旧的账套数据", A::Modal},
    {"mmReBuildData", "压缩整理当前账套", A::Modal, S::Line},
    {"mmSQL", "SQL命令维护工具", A::Modal},
    {"mmClean", "系统状态初始化管理", A::Modal},
    {"mmClose", "关闭打开的所有页面", A::Command, S::Line},
    {"N18", "重启软件", A::Command},
    {"N12", "锁定系统", A::Modal},
    {"mmOut", "退出系统", A::Command},
};

// The four one-column lists (brand, unit, specification, season) use the shared ListDialog, while
// sizes, colours and classes open pages.
constexpr Item kBase[] = {
    {"mmCustomClass", "客户,供应商分类", A::Page},
    {"mmCustom", "客户,供应商管理", A::Page},
    {"mmEmpClass", "职员分类管理", A::Page},
    {"mmEmp", "职员档案管理", A::Page, S::Line},
    {"mmPinPai", "商品品牌管理", A::ListDialog},
    {"mmDW", "计量单位管理", A::ListDialog},
    {"mmkg", "商品规格管理", A::ListDialog},
    {"mmJZ", "商品季节管理", A::ListDialog},
    {"mmSize", "商品尺码管理", A::Page},
    {"mmColor", "商品颜色管理", A::Page},
    {"mmSpClass", "商品分类管理", A::Page},
    {"mmSpInfo", "商品资料管理", A::Page, S::Line},
    {"mmPrintBarCode", "条码标签打印管理", A::Modal, S::Line},
    {"mmCkInfo", "存货仓库管理", A::Page},
    {"mmFeeClass", "费用项目设置", A::Page},
    {"mmBank", "银行帐户管理", A::Page},
};

// The separator after the purchase return splits purchases from sales.
constexpr Item kTrade[] = {
    {"mmCKJH", "采购入库单管理", A::Page},
    {"mmCKTH", "采购退货单管理", A::Page, S::Line},
    {"mmSXCH", "销售出库单管理", A::Page},
    {"mmSXTH", "销售退货单管理", A::Page},
};

// Only entering the cashier front end is Modal; its bills and reports open as pages.
constexpr Item kPos[] = {
    {"mmPos", "进入前台收银系统", A::Modal},
    {"mmPosBill", "前台收银单据管理", A::Page, S::Line},
    {"mmPosDay", "前台收入日报表", A::Page},
    {"mmPosMonth", "前台收入月报表", A::Page, S::Line},
    {"mmPosDetail", "前台销售明细报表", A::Page},
};

// The in/out type list is the only ListDialog here, with a separator setting it apart from the
// slips and reports.
constexpr Item kStore[] = {
    {"mmInOutType", "出入库类型设置", A::ListDialog, S::Line},
    {"mmRKDJ", "其它入库单据管理", A::Page},
    {"mmCKDJ", "其它出库单据管理", A::Page},
    {"mmCKDB", "仓库调拨单据管理", A::Page},
    {"mmKCPD", "仓库盘点单据管理", A::Page, S::Line},
    {"mmViewStock", "查看商品库存状况", A::Page},
    {"mmInOutDetail", "商品出入库明细报表", A::Page},
};

// Opening balances, daily slips, ledgers and statements, and bank views form four groups, parted
// by Line separators.
constexpr Item kFinance[] = {
    {"mmYsMoney", "应收账款期初管理", A::Page},
    {"mmYfMoney", "应付账款期初管理", A::Page, S::Line},
    {"mmSRDJ", "日常收入单据管理", A::Page},
    {"mmZCDJ", "日常支出单据管理", A::Page},
    {"mmSXSK", "销售收款单据管理", A::Page},
    {"mmCKFK", "采购付款单据管理", A::Page, S::Line},
    {"mmYsSum", "应收客户账款总帐", A::Page},
    {"mmYfSum", "应付供应商账款总帐", A::Page},
    {"mmYSCount", "应收客户账款对账单", A::Page},
    {"mmYfCount", "应付供应商账款对账单", A::Page, S::Line},
    {"mmBankDetail", "银行帐户收支明细", A::Page},
    {"mmBankView", "银行帐户余额查询", A::Page},
};

// Groups are purchase and sales, other stock movements, then income, expense, receipt and payment
// slips.
constexpr Item kDetail[] = {
    {"mmCKJHDetail", "采购入库明细报表", A::Page},
    {"mmCKTHDetail", "采购退货明细报表", A::Page},
    {"mmSXCHDetail", "销售出库明细报表", A::Page},
    {"mmSXTHDetail", "销售退货明细报表", A::Page, S::Line},
    {"mmSPRKDetail", "其它入库明细报表", A::Page},
    {"mmSPCKDetail", "其它出库明细报表", A::Page},
    {"mmKCPDDetail", "库存盘点明细报表", A::Page},
    {"mmCKDBDetail", "仓库调拨明细报表", A::Page, S::Line},
    {"mmSRDJDetail", "日常收入单明细报表", A::Page},
    {"mmZCDJDetail", "日常支出单明细报表", A::Page},
    {"mmSKDetail", "销售收款单明细报表", A::Page},
    {"mmFKDetail", "采购付款单明细报表", A::Page},
};

// Separators mostly split each statistic pair, for example purchase in and purchase return.
constexpr Item kCount[] = {
    {"mmDaySaleReport", "每日销售状况报表", A::Page},
    {"mmMonthSaleReport", "月度销售状况报表", A::Page},
    {"mmYearSaleReport", "年终销售状况报表", A::Page},
    {"mmCustomSaleReport", "客户销售排行榜", A::Page, S::Line},
    {"mmSpSaleLR", "商品利润统计报表", A::Page},
    {"mmCusSaleLR", "客户利润统计报表", A::Page},
    {"mmEmpSaleLR", "职员销售业绩统计", A::Page, S::Line},
    {"mmCKJHCount", "采购入库统计报表", A::Page},
    {"mmCKTHCount", "采购退货统计报表", A::Page, S::Line},
    {"mmSXCHCount", "销售出库统计报表", A::Page},
    {"mmSXTHCount", "销售退货统计报表", A::Page, S::Line},
    {"mmSPRKCount", "其它入库统计报表", A::Page},
    {"mmSPCKCount", "其它出库统计报表", A::Page, S::Line},
    {"mmSKDJCount", "销售收款统计报表", A::Page},
    {"mmFKDJCount", "采购付款统计报表", A::Page},
};

// The edition switches stay in the menu, hidden, as they always were.
constexpr Item kHelp[] = {
    {"N40", "系统帮助说明", A::Command, S::HiddenLine},
    {"N3", "升级到网络版", A::Command, S::None, true},
    {"N4", "转换到单机版", A::Command, S::Line, true},
    {"N65", "关于...", A::Modal},
};

// The order here is the order of the menu bar. Each span binds to an array above with static
// storage, so the spans that menus() returns stay valid for the whole run.
constexpr Menu kMenus[] = {
    {"N38", "【系统管理】", kSystem},
    {"N15", "【基础资料】", kBase},
    {"N31", "【进销管理】", kTrade},
    {"N19", "【前台管理】", kPos},
    {"N49", "【仓库管理】", kStore},
    {"N6", "【财务管理】", kFinance},
    {"N8", "【明细报表】", kDetail},
    {"N21", "【统计报表】", kCount},
    {"N57", "【系统帮助】", kHelp},
};

// A button's caption may differ from its item's, for example "企业信息设置" opens mmSysSet. The same
// item can back several buttons, such as mmViewStock on the purchase and store tabs.
constexpr HomeButton kHomeBase[] = {
    {"客户供应商资料", "mmCustom"}, {"公司职员档案", "mmEmp"},      {"存货仓库", "mmCkInfo"},
    {"商品资料", "mmSpInfo"},       {"品牌设置", "mmPinPai"},       {"尺码设置", "mmSize"},
    {"颜色设置", "mmColor"},        {"费用类型设置", "mmFeeClass"}, {"资金帐户设置", "mmBank"},
    {"企业信息设置", "mmSysSet"},   {"条码标签打印", "mmPrintBarCode"}, {"修改登陆密码", "mmModPas"},
};

constexpr HomeButton kHomeBuy[] = {
    {"采购入库单", "mmCKJH"}, {"应付款明细", "mmYfCount"}, {"采购退货单", "mmCKTH"},
    {"采购付款单", "mmCKFK"}, {"查看库存", "mmViewStock"}, {"应付款总帐", "mmYfSum"},
};

constexpr HomeButton kHomeSale[] = {
    {"销售开单", "mmSXCH"}, {"应收款明细", "mmYSCount"}, {"应收款总账", "mmYsSum"},
    {"销售退货", "mmSXTH"}, {"销售收款单", "mmSXSK"},    {"前台POS销售", "mmPos"},
};

constexpr HomeButton kHomeStore[] = {
    {"查看库存", "mmViewStock"}, {"出入库类型", "mmInOutType"}, {"仓库入库开单", "mmRKDJ"},
    {"仓库出库开单", "mmCKDJ"},  {"库存盘点开单", "mmKCPD"},    {"仓库调拨开单", "mmCKDB"},
};

constexpr HomeButton kHomeFinance[] = {
    {"销售收款单", "mmSXSK"},       {"采购付款单", "mmCKFK"},     {"日常费用收入单", "mmSRDJ"},
    {"日常费用支出单", "mmZCDJ"},   {"应收款总帐", "mmYsSum"},    {"应付款总帐", "mmYfSum"},
    {"应收款对账单", "mmYSCount"},  {"应付款对账单", "mmYfCount"}, {"帐户收支明细表", "mmBankDetail"},
    {"收户余额表", "mmBankView"},
};

constexpr HomeButton kHomeDetail[] = {
    {"采购入库明细表", "mmCKJHDetail"}, {"采购退货明细表", "mmCKTHDetail"}, {"销售出库明细表", "mmSXCHDetail"},
    {"销售退货明细表", "mmSXTHDetail"}, {"其它入库明细表", "mmSPRKDetail"}, {"其它出库明细表", "mmSPCKDetail"},
    {"库存盘点明细表", "mmKCPDDetail"}, {"仓库调拨明细表", "mmCKDBDetail"}, {"销售收款明细表", "mmSKDetail"},
    {"采购付款明细表", "mmFKDetail"},   {"日常收入明细表", "mmSRDJDetail"}, {"日常支出明细表", "mmZCDJDetail"},
};

constexpr HomeButton kHomeCount[] = {
    {"每日销售状况表", "mmDaySaleReport"}, {"每月销售状况表", "mmMonthSaleReport"}, {"年终销售状况表", "mmYearSaleReport"},
    {"按商品统计利润", "mmSpSaleLR"},      {"按客户统计利润", "mmCusSaleLR"},       {"按职员统计利润", "mmEmpSaleLR"},
    {"采购入库统计表", "mmCKJHCount"},     {"销售出库统计表", "mmSXCHCount"},       {"采购退货统计表", "mmCKTHCount"},
    {"销售退货统计表", "mmSXTHCount"},     {"其它入库统计表", "mmSPRKCount"},       {"其它出库统计表", "mmSPCKCount"},
    {"销售收款统计表", "mmSKDJCount"},     {"采购付款统计表", "mmFKDJCount"},
};

constexpr HomeButton kHomeSystem[] = {
    {"系统设置", "mmSysSet"},     {"操作员权限", "mmOperMan"},   {"修改登陆密码", "mmModPas"},
    {"备份当前账套", "mmBackup"}, {"恢复当前账套", "mmRest"},    {"整理账套数据", "mmReBuildData"},
    {"系统初始化", "mmClean"},    {"退出系统", "mmOut"},
};

// Index 2 is " 销售管理 ", the tab HomeStartTab selects; captions carry padding spaces.
constexpr HomeTab kHomeTabs[] = {
    {" 基础资料 ", kHomeBase},  {" 进货管理 ", kHomeBuy},    {" 销售管理 ", kHomeSale},   {" 仓库管理 ", kHomeStore},
    {" 财务管理 ", kHomeFinance}, {" 明细报表 ", kHomeDetail}, {" 统计报表 ", kHomeCount}, {" 系统设置 ", kHomeSystem},
};

} // namespace

std::span<const Menu> menus() { return kMenus; }

// Searches menus and items in table order and returns the first match, so "MMSYSSET" finds
// mmSysSet. The pointer refers to the static table and stays valid; an empty or unknown name gives
// nullptr.
const Item *find(const QString &name)
{
    for (const Menu &m : kMenus)
        for (const Item &i : m.items)
            if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0)
                return &i;
    return nullptr;
}

std::span<const HomeTab> homeTabs() { return kHomeTabs; }

} // namespace MainMenu
