/*
 * Lists the opening balances of one side, receivable or payable, and runs the single-balance
 * editor to add, change, view and delete them. The page constructor keeps the side in m_type, and
 * the side picks the form name, caption, rights key, money column titles, sum captions and list
 * query. Add, edit, view and delete go through the base manager's helpers, keyed on BillCode. Each
 * editor run hands back the number it stored last. Edit and delete first ask
 * InitMoney::lockedReason and stop with its text when that text is not empty.
 */
#include "tfrminitmoney.h"

#include "lterror.h"
#include "ltgrid.h"
#include "tfrmeditinitmoney.h"
#include "userdialogs.h"

#include <memory>

namespace {

// The text that openCurrent and deleteCurrent get for a list with nothing to act on.
const QString EmptyList = QStringLiteral("当前没有期初账款管理记录。");

// Only the two money column titles depend on the side. BillType, SHMan and IsSH are in the grid's
// columns but are hidden.
GridColumns columnsOf(InitMoney::Type type)
{
    const bool r = type == InitMoney::Receivable;
    return {
        {QStringLiteral("BillCode"), QStringLiteral("单据编号"), ColumnKind::Text, 140},
        GridColumn(QStringLiteral("BillType"), QStringLiteral("BillType"), ColumnKind::Integer).hidden(),
        {QStringLiteral("dDate"), QStringLiteral("业务日期"), ColumnKind::Date, 90},
        {QStringLiteral("InMan"), QStringLiteral("经办人")},
        {QStringLiteral("UnitCode"), QStringLiteral("往来单位编码")},
        {QStringLiteral("TheUnit"), QStringLiteral("往来单位名称"), ColumnKind::Text, 160},
        {QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140},
        {QStringLiteral("LastDate"), QStringLiteral("最后修改时间"), ColumnKind::DateTime, 140},
        GridColumn(QStringLiteral("SHMan"), QStringLiteral("SHMan")).hidden(),
        {QStringLiteral("InNote"), QStringLiteral("备注"), ColumnKind::Text, 140},
        {QStringLiteral("BillMoney"), r ? QStringLiteral("期初应收金额") : QStringLiteral("期初应付金额"), ColumnKind::Money},
        {QStringLiteral("GetedMoney"), r ? QStringLiteral("已收金额") : QStringLiteral("已付金额"), ColumnKind::Money},
        GridColumn(QStringLiteral("IsSH"), QStringLiteral("IsSH"), ColumnKind::Bool).hidden(),
        {QStringLiteral("OperMan"), QStringLiteral("操作员")},
    };
}

} // namespace

// Each choice here follows the side: receivable gives frmYsMoney, its caption and mmYsInit, and
// payable gives frmYfMoney and mmYfInit.
TfrmInitMoneyPage::TfrmInitMoneyPage(Tdm &dm, InitMoney::Type type, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, type == InitMoney::Receivable ? QStringLiteral("frmYsMoney") : QStringLiteral("frmYfMoney"),
                                     type == InitMoney::Receivable ? QStringLiteral("应收账款期初管理")
                                                                   : QStringLiteral("应付账款期初管理"),
                                     parent)
    , m_type(type)
{
    setRightsKey(type == InitMoney::Receivable ? QStringLiteral("mmYsInit") : QStringLiteral("mmYfInit"));
    setColumns(columnsOf(type));
    setKeyFields({QStringLiteral("BillCode")});
    const ListQuery q = InitMoney::listQuery(type);
    setListQuery(q);
    setDefaultOrder(QStringLiteral("BillCode"));
    // The summed columns are named by their titles, so these captions must match the money titles
    // that columnsOf gives for the same side.
    DBGridEhSum(type == InitMoney::Receivable ? QStringLiteral("期初应收金额,已收金额") : QStringLiteral("期初应付金额,已付金额"));
}

void TfrmInitMoneyPage::RefreshRecord(const Condition &)
{
    // The condition is dropped, and openList gets an empty one, so the query set in the
    // constructor runs unchanged.
    openList({});
}

QString TfrmInitMoneyPage::runEditor(const std::function<void(TfrmEditInitMoney &)> &mode)
{
    // The editor is destroyed when this method returns. The saved number is copied into the return
    // value before that happens.
    auto editor = std::make_unique<TfrmEditInitMoney>(dm(), int(m_type), this);
    mode(*editor);
    return editor->savedCode();
}

void TfrmInitMoneyPage::AddRecord()
{
    // The base runEditor gets BillCode as the key field, and the number the lambda returns
    // identifies the stored balance.
    TfrmBaseBaseInfoManager::runEditor(QStringLiteral("BillCode"),
                                       [this] { return runEditor([](TfrmEditInitMoney &e) { e.AddRecord(); }); });
}

void TfrmInitMoneyPage::EditRecord()
{
    openCurrent(QStringLiteral("BillCode"), EmptyList, [this](const QVariant &key) {
        // When the reason is not empty, an empty number is returned and no editor opens. Delete
        // asks the same check with true instead of false.
        if (const QString why = InitMoney::lockedReason(dm(), m_type, key.toString(), false); !why.isEmpty()) {
            ShowWarning(why);
            return QString();
        }
        return runEditor([&](TfrmEditInitMoney &e) { e.EditRecord(key.toString()); });
    });
}

void TfrmInitMoneyPage::ViewRecord()
{
    openCurrent(QStringLiteral("BillCode"), EmptyList, [this](const QVariant &key) {
        // Viewing skips the lock check, so a balance that cannot be edited can still be opened
        // read-only.
        return runEditor([&](TfrmEditInitMoney &e) { e.ViewRecord(key.toString()); });
    });
}

void TfrmInitMoneyPage::DelRecord()
{
    // deleteCurrent gets the confirmation text, the lock check and the removal as separate steps,
    // and its result tells whether it went through.
    const bool removed = deleteCurrent(
        QStringLiteral("BillCode"), EmptyList, QStringLiteral("是否真的要删除当前选中的期初账款信息。"),
        [this](const QVariant &key) { return InitMoney::lockedReason(dm(), m_type, key.toString(), true); },
        [this](const QVariant &key) { InitMoney::remove(dm(), m_type, key.toString()); });
    if (!removed)
        return;
    // The reload and the success message come only after a removal, so a refused or cancelled
    // delete leaves the list as it was.
    RefreshRecord({});
    ShowInfo(QStringLiteral("删除成功。"));
}

TfrmYsMoney::TfrmYsMoney(Tdm &dm, QWidget *parent)
    : TfrmInitMoneyPage(dm, InitMoney::Receivable, parent)
{ }

TfrmYfMoney::TfrmYfMoney(Tdm &dm, QWidget *parent)
    : TfrmInitMoneyPage(dm, InitMoney::Payable, parent)
{ }
