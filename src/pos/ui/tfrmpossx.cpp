/*
 * Manages the stored POS tickets in a master grid keyed by BillCode, with ticket lines as the
 * detail. Each action first checks the current row: that the grid is not empty, the IsSH settled
 * flag and the bill code. It then hands the work to the TfrmPos register dialog or to PosStore,
 * and shows warnings or errors from LtError and PosStateError. Every action that changes data ends
 * in reloadAt, which searches again, returns to the ticket or its old row index, and refreshes the
 * detail lines.
 */
#include "tfrmpossx.h"

#include "ltgrid.h"
#include "posreports.h"
#include "posstore.h"
#include "tdm.h"
#include "tfrmpos.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QAction>
#include <QRadioButton>
#include <QToolButton>

TfrmPOSSX::TfrmPOSSX(Tdm &dm, QWidget *parent)
    : TfrmBaseDataLeftManager(dm, QStringLiteral("frmPOSSX"), QStringLiteral("前台单据管理"), parent)
{
    setColumns(PosReports::billListColumns());
    setListQuery(PosReports::billList().select);
    setDefaultOrder(QStringLiteral("BillCode"));
    DBGridEhSum(QStringLiteral("应收金额,已收金额"));
    setSearchFields(PosReports::billSearchFields());
    // Sets the detail grid's columns and select, links detail to master through BillCode on both
    // sides, and keys the detail lines by SpCode.
    setDetail(PosReports::billLineColumns(), PosReports::billLinesSelect(),
        QStringLiteral("BillCode"), QStringLiteral("BillCode"), QStringLiteral("SpCode"));
    setRightsKey(QStringLiteral("mmPOSSX"));
    // btnSh and btnNoSh are relabelled only when they exist. The view buttons below are used
    // without a check.
    if (btnSh)
        btnSh->setText(QStringLiteral("结帐"));
    if (btnNoSh)
        btnNoSh->setText(QStringLiteral("反结帐"));
    setButtonShown(QStringLiteral("btnView"), false);
    btnShed->setText(QStringLiteral("查看已结帐单据"));
    btnNotSh->setText(QStringLiteral("查看未结帐单据"));
    // Menu entries N15 and N16 are relabelled for settle and un-settle only when the menu has
    // them.
    if (QAction *a = menuItem(QStringLiteral("N15")))
        a->setText(QStringLiteral("结帐当前单据"));
    if (QAction *a = menuItem(QStringLiteral("N16")))
        a->setText(QStringLiteral("反结帐当前单据"));
}

QString TfrmPOSSX::currentBillCode() const
{
    // Returns an empty string for an empty grid, otherwise the current row's BillCode with spaces
    // trimmed.
    if (grid()->isEmpty())
        return {};
    return grid()->currentValue(QStringLiteral("BillCode")).toString().trimmed();
}

bool TfrmPOSSX::currentSettled() const
{
    // Reads the IsSH column of the current row through Sql::toBool.
    return Sql::toBool(grid()->currentValue(QStringLiteral("IsSH")));
}

void TfrmPOSSX::reloadAt(const QString &billCode)
{
    // The row index is taken before the search so it can be restored if the bill cannot be found.
    // If billCode is empty or no longer listed, the old index is clamped into the new range. With
    // the old row 7 and 5 rows left, row 4 is selected, and an old row of -1 becomes 0.
    const int row = grid()->currentRow();
    SearchRecord(searchState());
    if (billCode.isEmpty() || !grid()->locate(QStringLiteral("BillCode"), billCode)) {
        if (!grid()->isEmpty())
            grid()->setCurrentRow(std::min(std::max(row, 0), grid()->rowCount() - 1));
    }
    // The detail is refreshed after the cursor is placed, so the lines shown belong to the
    // selected ticket.
    refreshDetail();
}

void TfrmPOSSX::RefreshRecord()
{
    TfrmBaseDataLeftManager::RefreshRecord();
}

void TfrmPOSSX::AddRecord()
{
    try {
        // The register dialog lives on the stack for this call only. The list reloads afterwards
        // whether or not opening it failed.
        TfrmPos pos(dm(), this);
        pos.AddRecord();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message());
    }
    reloadAt({});
}

void TfrmPOSSX::EditRecord()
{
    if (grid()->isEmpty()) {
        ShowWarning(QStringLiteral("当前没有前台销售记录。"));
        return;
    }
    // Settled tickets are read-only here, and only unsettled ones can be reopened in the register.
    if (currentSettled()) {
        ShowWarning(PosMessages::CannotModifySettled);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"));
        return;
    }
    try {
        TfrmPos pos(dm(), this);
        // The dialog is shown only when EditRecord reports that it loaded the ticket.
        if (pos.EditRecord(code))
            pos.exec();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message());
    }
    // Reloads and returns to the edited ticket, so the cursor stays put after the dialog closes.
    reloadAt(code);
}

void TfrmPOSSX::DelRecord()
{
    if (grid()->isEmpty()) {
        ShowWarning(QStringLiteral("当前没有前台单据记录。"));
        return;
    }
    if (currentSettled()) {
        ShowWarning(PosMessages::CannotDeleteSettled);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty() || !AskYesNo(QStringLiteral("是否真的要删除当前选中的单据？")))
        return;
    try {
        // Passes the bill code together with the RowVer value read from the current grid row.
        PosStore::deleteStored(dm(), code, RowVersion::of(grid()->currentValue(QStringLiteral("RowVer"))));
    } catch (const LtError &e) {
        ShowError(QStringLiteral("单据删除失败。错误信息：") + e.message());
        // After a failed delete, the list is reloaded on the same ticket so the user sees its
        // stored state.
        reloadAt(code);
        return;
    }
    ShowInfo(QStringLiteral("已成功删除本张单据信息。"));
    // After a delete the code is gone, so reloadAt falls back to the old row index clamped to the
    // shorter list.
    reloadAt({});
}

void TfrmPOSSX::PrintRecord()
{
    if (grid()->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    const QString code = currentBillCode();
    // A blank code ends the call silently after the empty-grid warning check.
    if (code.isEmpty())
        return;
    TfrmReport report(dm(), this);
    // Prints the ticket with the btPos report kind, keyed by its bill code.
    report.ShowReport(btPos, code);
}

void TfrmPOSSX::ConfirRecord()
{
    if (grid()->isEmpty()) {
        ShowInfo(QStringLiteral("当前没有前台单据。"));
        return;
    }
    if (currentSettled()) {
        ShowWarning(PosMessages::AlreadySettled);
        return;
    }
    const QString code = currentBillCode();
    try {
        // A PosStateError is shown as a warning carrying its own message. Any other LtError is
        // shown as a settle failure.
        PosStore::settleStored(dm(), code);
        ShowInfo(QStringLiteral("单据结帐成功。"));
    } catch (const PosStateError &e) {
        ShowWarning(e.message());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("单据结帐失败。") + e.message());
    }
    // The list reloads on the same ticket after success or failure, so the IsSH shown reflects
    // what is stored.
    reloadAt(code);
}

void TfrmPOSSX::CancelRecord()
{
    if (grid()->isEmpty()) {
        ShowInfo(QStringLiteral("当前没有前台单据。"));
        return;
    }
    // Un-settling is refused when the current row is not marked settled.
    if (!currentSettled()) {
        ShowWarning(PosMessages::AlreadyUnsettled);
        return;
    }
    const QString code = currentBillCode();
    try {
        PosStore::unsettleStored(dm(), code);
        ShowInfo(QStringLiteral("单据反结帐成功。"));
    } catch (const PosStateError &e) {
        ShowWarning(e.message());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("单据反结帐失败。") + e.message());
    }
    reloadAt(code);
}
