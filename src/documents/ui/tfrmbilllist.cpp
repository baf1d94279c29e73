/*
 * Runs the list page of one stock document kind. The constructor takes columns, query, sums,
 * search fields and detail grid from the kind's list configuration. Each action reads the selected
 * row's BillCode and IsSH, then calls BillEditors, BillStore or Posting. reloadAt then runs the
 * search again and reselects the bill, so the row shows the stored state. LtError from these calls
 * becomes a message instead of leaving the page. registerDocumentPages puts a factory for each of
 * the eight stock kinds into PageRegistry.
 */
#include "tfrmbilllist.h"

#include "billeditors.h"
#include "billstore.h"
#include "documentlists.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "posting.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

TfrmBillList::TfrmBillList(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseDataLeftManager(dm, QStringLiteral("frm") + documentKind(kind).listName.mid(4),
        documentKind(kind).list.caption, parent)
    , m_kind(documentKind(kind))
{
    const DocumentListConfig c = documentListConfig(kind);
    setColumns(c.columns);
    setListQuery(c.select);
    setDefaultOrder(QStringLiteral("BillCode"));
    if (!c.sums.isEmpty())
        DBGridEhSum(c.sums);
    setSearchFields(c.searchFields);
    // Detail rows are matched to the selected bill by BillCode on both sides.
    setDetail(c.detailColumns, c.detailSelect, QStringLiteral("BillCode"), QStringLiteral("BillCode"), QStringLiteral("SH"));
    setRightsKey(m_kind.moduleKey);
}

QString TfrmBillList::currentBillCode() const
{
    // An empty list gives an empty code, which the actions take as "no bill".
    if (grid()->isEmpty())
        return {};
    return grid()->currentValue(QStringLiteral("BillCode")).toString().trimmed();
}

bool TfrmBillList::currentAudited() const
{
    return Sql::toBool(grid()->currentValue(QStringLiteral("IsSH")));
}

void TfrmBillList::reloadAt(const QString &billCode)
{
    // The row index is read before the search. If the bill cannot be found, or none is given, that
    // index is clamped into the new list. Example: row 7 with 5 rows left gives min(max(7,0),4) =
    // 4.
    const int row = grid()->currentRow();
    SearchRecord(searchState());
    if (billCode.isEmpty() || !grid()->locate(QStringLiteral("BillCode"), billCode)) {
        if (!grid()->isEmpty())
            grid()->setCurrentRow(std::min(std::max(row, 0), grid()->rowCount() - 1));
    }
    refreshDetail();
}

void TfrmBillList::AddRecord()
{
    // The list reloads only when add reports success. With no code, the old row position is kept.
    openEditor([&] {
        if (BillEditors::add(dm(), m_kind.kind, this))
            reloadAt({});
    });
}

QString TfrmBillList::openableBill(const QString &noRow, const QString &audited) const
{
    if (grid()->isEmpty()) {
        ShowWarning(noRow);
        return {};
    }
    // The audited check applies only when a message is passed, so View opens audited bills too.
    if (!audited.isEmpty() && currentAudited()) {
        ShowWarning(audited);
        return {};
    }
    const QString code = currentBillCode();
    // A blank number is warned about and returned empty, so the caller stops.
    if (code.isEmpty())
        ShowWarning(QStringLiteral("单据编号不能为空。"));
    return code;
}

void TfrmBillList::openEditor(const std::function<void()> &open)
{
    try {
        // Only LtError is caught here; any other exception leaves the page.
        open();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message());
    }
}

void TfrmBillList::EditRecord()
{
    const QString code = openableBill(m_kind.list.noRow, m_kind.list.cannotModify);
    if (code.isEmpty())
        return;
    // The reload runs whatever the editor did, so the row shows the bill as now stored.
    openEditor([&] { BillEditors::edit(dm(), m_kind.kind, code, this); });
    reloadAt(code);
}

void TfrmBillList::ViewRecord()
{
    const QString code = openableBill(m_kind.list.noRowView, {});
    if (!code.isEmpty())
        openEditor([&] { BillEditors::view(dm(), m_kind.kind, code, this); });
}

void TfrmBillList::DelRecord()
{
    if (grid()->isEmpty()) {
        ShowWarning(m_kind.list.noRowDelete);
        return;
    }
    if (currentAudited()) {
        ShowWarning(m_kind.list.cannotDelete);
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty() || !AskYesNo(m_kind.list.deleteQuestion))
        return;
    try {
        // The row's RowVer goes with the delete, so the store can refuse a bill changed since the
        // list was loaded.
        BillStore::deleteBill(dm(), m_kind.kind, code, RowVersion::of(grid()->currentValue(QStringLiteral("RowVer"))));
    } catch (const LtError &e) {
        ShowError(m_kind.list.deleteError + e.message());
        // After a failed delete the list is reloaded at the bill to show its current state.
        reloadAt(code);
        return;
    }
    if (!m_kind.list.deletedInfo.isEmpty())
        ShowInfo(m_kind.list.deletedInfo);
    reloadAt({});
}

void TfrmBillList::PrintRecord()
{
    if (grid()->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    const QString code = currentBillCode();
    if (code.isEmpty())
        return;
    TfrmReport report(dm(), this);
    report.ShowReport(TBillType(m_kind.reportKind), code);
}

void TfrmBillList::auditStored(const QString &billCode)
{
    Posting::audit(dm(), m_kind.kind, billCode, CurrentUser().name);
}

void TfrmBillList::unauditStored(const QString &billCode)
{
    Posting::unaudit(dm(), m_kind.kind, billCode, CurrentUser().name);
}

void TfrmBillList::ConfirRecord()
{
    if (grid()->isEmpty()) {
        ShowInfo(m_kind.list.noBillAudit);
        return;
    }
    // The row's IsSH is only a first guard. Posting checks again, and AlreadyAudited from there
    // (another station was first) is shown as a warning.
    if (currentAudited()) {
        ShowWarning(m_kind.list.alreadyAudited);
        return;
    }
    const QString code = currentBillCode();
    try {
        auditStored(code);
        ShowInfo(m_kind.list.auditOk);
    } catch (const PostingError &e) {
        if (e.reason() == PostingError::AlreadyAudited)
            ShowWarning(e.message());
        else
            ShowError(QStringLiteral("单据审核失败。") + e.message());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("单据审核失败。") + e.message());
    }
    // Reloads after success and failure alike, so IsSH on the row matches the store.
    reloadAt(code);
}

void TfrmBillList::CancelRecord()
{
    if (grid()->isEmpty()) {
        ShowInfo(m_kind.list.noBillUnaudit);
        return;
    }
    if (!currentAudited()) {
        ShowWarning(m_kind.list.alreadyUnaudited);
        return;
    }
    const QString code = currentBillCode();
    try {
        unauditStored(code);
        ShowInfo(m_kind.list.unauditOk);
    } catch (const PostingError &e) {
        // An already un-audited or Settled bill is expected, so it is a warning, not an error.
        if (e.reason() == PostingError::AlreadyUnaudited || e.reason() == PostingError::Settled)
            ShowWarning(e.message());
        else
            ShowError(m_kind.list.unauditFailed + e.message());
    } catch (const LtError &e) {
        ShowError(m_kind.list.unauditFailed + e.message());
    }
    reloadAt(code);
}

void registerDocumentPages()
{
    // Each factory captures its kind by value and builds the page on the global dm.
    for (BillKind kind : {BillKind::CKJH, BillKind::CKTH, BillKind::SXCH, BillKind::SXTH, BillKind::SPRK, BillKind::SPCK,
             BillKind::KCPD, BillKind::CKDB}) {
        PageRegistry::add(documentKind(kind).moduleKey,
            [kind](QWidget *parent) { return new TfrmBillList(*dm, kind, parent); });
    }
}
