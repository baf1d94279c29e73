// The save / audit / print flow of the bill editor.
#include "tfrmbasebillinput.h"

#include "billgrid.h"
#include "billstore.h"
#include "common.h"
#include "inifile.h"
#include "posting.h"
#include "recordeditors.h"
#include "tdm.h"
#include "tfrmbasemanager.h"
#include "tfrmmutilinput.h"
#include "tfrmposselectsp.h"
#include "tfrmprocess.h"
#include "tfrmreport.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The busy window's text for the step that runs now.
void setBusyText(const QString &text)
{
    // Sets the label on every top-level TfrmProcess window, so the one a BusyScope has open shows
    // the step. If none is open, nothing changes.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmProcess *>(w))
            p->Label1->setText(text);
    // Handles pending paint events so the new label shows before the long step blocks the event
    // loop. Clicks and keys stay queued, so the user cannot start another action meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// --- saving, auditing, printing -------------------------------------------------

void TfrmBaseBillInput::gatherHeader()
{
    // Copies the header widgets into m_bill.header, so the model matches the screen before it is
    // validated or saved.
    BillHeader &h = m_bill.header;
    h.billCode = edtCode->text().trimmed();
    h.dDate = dDate->date();
    h.man = edtEmp->text().trimmed();
    // A kind without a remark column stores the remark edit's text as the note. Otherwise note and
    // remark come from their own edits.
    if (kind().remarkColumn.isEmpty()) {
        h.note = edtRemark->text().trimmed();
    } else {
        h.note = edtNote->text().trimmed();
        h.remark = edtRemark->text().trimmed();
    }
    if (kind().hasInOutType)
        h.inOutType = cbbType->currentText().trimmed();
    const QString warehouse = cbbInStock->currentText();
    try {
        // Blank warehouse text gives -1. Text from which IdOf throws also gives -1, so a bad entry
        // never lets an exception out of gatherHeader.
        h.ckId = warehouse.trimmed().isEmpty() ? -1 : IdOf(warehouse);
    } catch (const std::exception &) {
        h.ckId = -1;
    }
    // The stored warehouse name is the part of the combo text right of ")", trimmed.
    h.ckName = RightOfSep(warehouse, QStringLiteral(")")).trimmed();
    if (kind().partnered) {
        const QString partner = edtCustomName->text().trimmed();
        // Partner text without ")" is kept whole as the code. With ")", the left part becomes the
        // code and the right part the unit name.
        h.unitCode = partner.contains(QLatin1Char(')')) ? LeftOfSep(partner, QStringLiteral(")")).trimmed() : partner;
        h.theUnit = RightOfSep(partner, QStringLiteral(")")).trimmed();
        // Address, phone and contact come from the stored m_partner, not from any widget.
        h.unitAddr = m_partner.cusAddr;
        h.unitPhone = m_partner.cusPhone;
        h.unitMan = m_partner.cusMan;
        h.dBillCode = edtDBillCode->text().trimmed();
        h.fpCode = edtFpCode->text().trimmed();
        h.notGetMoney = Money::fromString(NormalizeNumber(edtYhMoney->text()));
    }
}

// Commits the cell being edited, re-gathers the header and recalculates before validating. The
// store's text check runs only when the model's own check passes, so at most one problem is
// reported. That problem is shown and its field focused.
bool TfrmBaseBillInput::CheckBillInput()
{
    strGrid->commitEditor();
    gatherHeader();
    m_bill.recalc();
    std::optional<BillProblem> problem = m_bill.validate();
    if (!problem)
        problem = BillStore::checkTexts(m_bill);
    if (!problem)
        return true;
    ShowWarning(problem->message);
    // Subclasses override focusProblem to route their own fields; the transfer bill does this for
    // its in-warehouse.
    focusProblem(*problem);
    return false;
}

void TfrmBaseBillInput::focusProblem(const BillProblem &problem)
{
    // Focuses the combo and opens its list only when it is shown on screen.
    auto dropDown = [](QComboBox *box) {
        box->setFocus();
        if (box->isVisible())
            box->showPopup();
    };
    switch (problem.field) {
    case BillProblem::Code: edtCode->setFocus(); break;
    case BillProblem::Man: edtEmp->setFocus(); break;
    case BillProblem::Partner: edtCustomName->setFocus(); break;
    case BillProblem::Warehouse: dropDown(cbbInStock); break;
    case BillProblem::InOutType: dropDown(cbbType); break;
    // A line problem selects column 1 of the named row. A negative line leaves the grid's
    // selection as it was.
    case BillProblem::Lines:
        if (problem.line >= 0)
            strGrid->setCurrentCell(problem.line, 1);
        break;
    // Any other field changes no focus.
    default: break;
    }
}

bool TfrmBaseBillInput::SaveNewBill()
{
    try {
        // The store returns the number it assigned. It replaces the number shown and becomes
        // m_storedCode, which auditing and printing require.
        const QString code = BillStore::saveNew(m_dm, m_bill, CurrentUser().name);
        edtCode->setText(code);
        m_storedCode = code;
        return true;
    } catch (const LtError &e) {
        // Store errors become a warning and false. btnSaveClick then adds its own save-failed
        // message.
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

bool TfrmBaseBillInput::SaveEditedBill()
{
    try {
        BillStore::saveEdited(m_dm, m_bill, CurrentUser().name);
        return true;
    } catch (const LtError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

bool TfrmBaseBillInput::AuditBill()
{
    try {
        // Auditing is refused unless m_storedCode is set and the store still has that bill. This
        // covers a blank code and a bill removed meanwhile.
        if (m_storedCode.isEmpty() || !BillStore::exists(m_dm, kind().kind, m_storedCode)) {
            ShowWarning(kind().notSavedForAudit);
            return false;
        }
        // The stored bill is posted, so the editor and the list page post the same lines.
        auditStored(m_storedCode);
    } catch (const LtError &e) {
        // The kind chooses the message prefix and whether the failure shows as a warning or an
        // error.
        const QString text = kind().auditErrorPrefix + e.message();
        if (kind().auditErrorIsWarning)
            ShowWarning(text);
        else
            ShowError(text);
        return false;
    }
    // After a successful audit, the bill can be neither saved nor audited again from this editor.
    btnSh->setEnabled(false);
    btnSave->setEnabled(false);
    return true;
}

void TfrmBaseBillInput::auditStored(const QString &billCode)
{
    // Same Posting::audit call, with the current user's name, as the list page's auditStored.
    Posting::audit(m_dm, kind().kind, billCode, CurrentUser().name);
}

void TfrmBaseBillInput::PrintBill()
{
    try {
        // A number shown before the first save may belong to another station's bill.
        if (m_storedCode.isEmpty() || !BillStore::exists(m_dm, kind().kind, m_storedCode)) {
            ShowWarning(BillEditorMessages::PrintNotFound);
            return;
        }
        TfrmReport report(m_dm, this);
        report.ShowReport(TBillType(kind().reportKind), m_storedCode);
    } catch (const LtError &e) {
        ShowError(BillEditorMessages::PrintFailed + e.message());
    }
}

// In view mode, without the right, or with the button disabled, nothing happens and no message is
// shown.
void TfrmBaseBillInput::btnSaveClick()
{
    if (FOpt == TOpType::otView || denied(btnSave->objectName()) || !btnSave->isEnabled())
        return;
    strGrid->commitEditor();
    // The beforeSave hook may stop the save first; the stocktake bill uses it to settle uncounted
    // lines. Only then does the full check run.
    if (!beforeSave() || !CheckBillInput())
        return;
    bool saved = false;
    {
        // The busy scope closes at the block's end, so the busy window is gone before any message
        // box below appears.
        BusyScope busy(this);
        setBusyText(BillEditorMessages::Saving);
        // Add mode inserts a new bill; every other mode saves over the bill being edited.
        saved = FOpt == TOpType::otAdd ? SaveNewBill() : SaveEditedBill();
    }
    if (!saved) {
        ShowError(BillEditorMessages::SaveFailed);
        return;
    }
    // A saved bill locks the editor. In add mode btnAdd offers a fresh bill. FifSave marks the
    // bill as saved but not yet audited, which btnShClick requires.
    m_savedSomething = true;
    btnSave->setEnabled(false);
    setEditingEnabled(false);
    if (FOpt == TOpType::otAdd)
        enable(btnAdd, true);
    FifSave = true;

    // A hidden or disabled audit button leaves the bill a draft. Otherwise saveAndSh == 1 audits
    // at once, and any other value asks first.
    const bool canAudit = btnSh->isEnabled() && !btnSh->isHidden();
    const bool auditAfterSave = m_dm.settings().saveAndSh == 1;
    bool auditFailed = false;
    auto audit = [&](const QString &okText) {
        bool ok = false;
        {
            BusyScope busy(this);
            setBusyText(BillEditorMessages::Auditing);
            ok = AuditBill();
        }
        if (ok) {
            // Clearing FifSave means btnShClick will refuse a second audit.
            FifSave = false;
            ShowInfo(okText);
        } else {
            auditFailed = true;
            ShowError(BillEditorMessages::AuditFailedAfterSave);
        }
    };
    if (!canAudit) {
        // FisSh remembers whether auditing was available. btnAddClick enables the audit button
        // from it for the next bill.
        FisSh = false;
        ShowInfo(BillEditorMessages::SavedAsDraft);
    } else if (auditAfterSave) {
        FisSh = true;
        audit(BillEditorMessages::SavedAndAudited);
    } else {
        FisSh = true;
        if (AskYesNo(BillEditorMessages::AskAudit))
            audit(BillEditorMessages::AuditedAfterAsk);
    }
    // The print prompt follows when savedPopPrint is 1 and no audit failed. A declined audit
    // question still prints.
    if (!auditFailed && m_dm.settings().savedPopPrint == 1)
        btnPrintClick();
}

void TfrmBaseBillInput::btnShClick()
{
    if (denied(btnSh->objectName()))
        return;
    // FifSave is set by a save and cleared by an audit or a new bill. Only a bill saved here and
    // not yet audited passes.
    if (!FifSave) {
        ShowWarning(BillEditorMessages::NotSavedOrAudited);
        return;
    }
    bool ok = false;
    {
        BusyScope busy(this);
        setBusyText(BillEditorMessages::AuditingButton);
        ok = AuditBill();
    }
    if (!ok) {
        ShowError(BillEditorMessages::AuditFailed);
        return;
    }
    FisSh = true;
    FifSave = false;
    // In add mode, auditing frees btnAdd for the next bill, as saving does.
    if (FOpt == TOpType::otAdd)
        enable(btnAdd, true);
    ShowInfo(BillEditorMessages::AuditOk);
}

void TfrmBaseBillInput::btnPrintClick()
{
    if (denied(btnPrint->objectName()))
        return;
    // The open cell is committed before the stored bill is printed.
    strGrid->commitEditor();
    PrintBill();
}

void TfrmBaseBillInput::btnAddClick()
{
    // A fresh bill is only offered in add mode.
    if (FOpt != TOpType::otAdd || denied(btnAdd->objectName()))
        return;
    FifSave = false;
    ClearBill();
    btnAdd->setEnabled(false);
    enable(btnSave, true);
    // The audit button returns to the state FisSh recorded at the last save.
    enable(btnSh, FisSh);
    setEditingEnabled(true);
    edtEmp->setFocus();
}

