/*
 * Adapts the generic bill editor and bill list to the four money documents. The editor hides the
 * warehouse, invoice and order fields and adds an account drop-down. gatherHeader and
 * setHeaderFromBill copy the account between that drop-down and the bill's header. The pick button
 * fills lines either from the partner's open items (settlement layout) or from one fee item. Audit
 * in the editor, and audit and un-audit in the list, go through Settlement with the current user's
 * name. registerMoneyBillPages binds each of the four kinds to its editor and its list page.
 */
#include "tfrmmoneybills.h"

#include "bankaccounts.h"
#include "billeditors.h"
#include "billgrid.h"
#include "common.h"
#include "moneybills.h"
#include "pageregistry.h"
#include "settlement.h"
#include "tdm.h"
#include "tfrmselectbill.h"
#include "tfrmselectfee.h"
#include "userdialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmMoneyBillInput::TfrmMoneyBillInput(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseBillInput(dm, kind, parent)
{
    // The choices are read from BankAccounts through the data module passed to the lambda.
    cbbBank = new ChoiceComboBox(dm, [](Tdm &d) { return BankAccounts::choices(d); }, this);
    cbbBank->setObjectName(QStringLiteral("cbbBank"));
    cbbBank->setMinimumWidth(180);
    lbBank = new QLabel(this->kind().accountLabel, this);
    lbBank->setObjectName(QStringLiteral("lbBank"));
    lbBank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The account takes the warehouse's place; there is no invoice or order number.
    for (QWidget *w : std::initializer_list<QWidget *>{lbInStock, cbbInStock, edtFpCode, edtDBillCode,
             findChild<QLabel *>(QStringLiteral("lbFpCode")), findChild<QLabel *>(QStringLiteral("lbDBillCode"))})
        if (w)
            w->hide();
    // The account label and box go in row 0, columns 6 and 7, and the box spans three columns.
    m_headerGrid->addWidget(lbBank, 0, 6);
    m_headerGrid->addWidget(cbbBank, 0, 7, 1, 3);
    // Only settlement kinds move the remark, to row 1, column 4, five columns wide. It is removed
    // from the grid first so it is not placed twice.
    if (settlement()) {
        m_headerGrid->removeWidget(lbRemark);
        m_headerGrid->removeWidget(edtRemark);
        m_headerGrid->addWidget(lbRemark, 1, 4);
        m_headerGrid->addWidget(edtRemark, 1, 5, 1, 5);
    }
    // The colour and size action is hidden, disabled and also taken off this widget.
    mmColorSize->setVisible(false);
    mmColorSize->setEnabled(false);
    removeAction(mmColorSize);
    // The total is the lines' sum: shown, never typed.
    QPalette grey = edtMoney->palette();
    // The total gets the button colour as its background, which marks it as not for typing.
    grey.setColor(QPalette::Base, palette().color(QPalette::Button));
    edtMoney->setPalette(grey);
    edtMoney->setMinimumWidth(110);
    // Tab order goes from the employee field straight to the account.
    setTabOrder(edtEmp, cbbBank);
}

void TfrmMoneyBillInput::gatherHeader()
{
    TfrmBaseBillInput::gatherHeader();
    // The base gathers the shared header fields first, and then the account text is written into
    // that same header.
    MoneyBills::setAccount(billModel().header, cbbBank->currentText());
}

void TfrmMoneyBillInput::setHeaderFromBill()
{
    TfrmBaseBillInput::setHeaderFromBill();
    // The reverse of gatherHeader: the base fills the shared fields, then the account box is set
    // from the header.
    cbbBank->setChoiceText(MoneyBills::accountText(billModel().header));
}

void TfrmMoneyBillInput::focusProblem(const BillProblem &problem)
{
    // An account problem opens the drop-down only when the box is visible. A total problem sends
    // focus to the lines, because the total is computed from them.
    if (problem.field == BillProblem::Account) {
        cbbBank->setFocus();
        if (cbbBank->isVisible())
            cbbBank->showPopup();
        return;
    }
    if (problem.field == BillProblem::Total) {
        strGrid->setFocus();
        return;
    }
    TfrmBaseBillInput::focusProblem(problem);
}

void TfrmMoneyBillInput::auditStored(const QString &billCode)
{
    Settlement::audit(m_dm, kind().kind, billCode, CurrentUser().name);
}

bool TfrmMoneyBillInput::partnerChanging(const QString &text)
{
    // A receipt settles only its own partner's items: picked lines of another
    // partner go, or the partner stays.
    if (!settlement() || !MoneyBills::hasItems(billModel()))
        return true;
    // Partners are compared by the text before ')' that LeftOfSep returns, trimmed and ignoring
    // case. For example, "C01)Shop" and "c01)Store" count as the same partner and keep the lines.
    const QString now = LeftOfSep(edtCustomName->text(), QStringLiteral(")")).trimmed();
    if (now.compare(LeftOfSep(text, QStringLiteral(")")).trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // Answering no returns false, which keeps the old partner and its lines.
    if (!AskYesNo(MoneyBillMessages::AskClearItems))
        return false;
    Bill &bill = billModel();
    // recalc follows the clear so the total drops to match the emptied lines before the grid
    // redraws.
    bill.clearLines(std::max(50, int(bill.lines.size())));
    bill.recalc();
    refreshLines();
    return true;
}

void TfrmMoneyBillInput::btnSelectSPClick()
{
    // Nothing happens in view mode or while the grid is disabled. commitEditor runs first so a
    // value still being typed reaches the bill before the picker writes lines.
    if (mode() == TOpType::otView || !strGrid->isEnabled())
        return;
    strGrid->commitEditor();
    if (settlement())
        pickOpenItems();
    else
        pickFee();
}

void TfrmMoneyBillInput::pickOpenItems()
{
    // Open items need a partner, and the picker gets only its code part before ')'.
    const QString partner = edtCustomName->text().trimmed();
    if (partner.isEmpty()) {
        ShowWarning(kind().partnerRequired);
        return;
    }
    TfrmSelectBill picker(m_dm, this);
    picker.FType = kind().pickerType;
    picker.FCode = LeftOfSep(partner, QStringLiteral(")")).trimmed();
    // A cancel, or an accept with nothing chosen, leaves the lines untouched.
    if (picker.exec() != QDialog::Accepted || picker.selectedBills().isEmpty())
        return;
    const MoneyBills::FillResult r
        = MoneyBills::fillOpenItems(billModel(), std::max(0, strGrid->currentRow()), picker.selectedBills());
    if (!r.warning.isEmpty())
        ShowWarning(r.warning);
    refreshLines();
    if (!r.written.isEmpty())
        strGrid->moveTo(r.written.first(), 8);
}

void TfrmMoneyBillInput::pickFee()
{
    TfrmSelectFee picker(m_dm, this);
    // The dialog's result is not checked. An empty fee name is what means nothing was chosen.
    picker.exec();
    const QString name = picker.GetFeeName().trimmed();
    if (name.isEmpty())
        return;
    const int row = std::max(0, strGrid->currentRow());
    MoneyBills::FillResult r;
    try {
        // A database error is reported and stops here. A warning also stops before the refresh,
        // unlike in pickOpenItems.
        r = MoneyBills::fillFee(m_dm, billModel(), row, name);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    if (!r.warning.isEmpty()) {
        ShowWarning(r.warning);
        return;
    }
    refreshLines();
    strGrid->setFocus();
    strGrid->moveTo(row, 2);
}

void TfrmMoneyBillList::auditStored(const QString &billCode)
{
    // The list page audits through Settlement in the same way as the editor's auditStored.
    Settlement::audit(dm(), kind().kind, billCode, CurrentUser().name);
}

void TfrmMoneyBillList::unauditStored(const QString &billCode)
{
    Settlement::unaudit(dm(), kind().kind, billCode, CurrentUser().name);
}

void registerMoneyBillPages()
{
    // Each money kind gets a factory for its own editor class.
    BillEditors::registerEditor(BillKind::SXSK, [](Tdm &d, QWidget *p) { return new TfrmSXSKBill(d, p); });
    BillEditors::registerEditor(BillKind::JHFK, [](Tdm &d, QWidget *p) { return new TfrmJHFKBill(d, p); });
    BillEditors::registerEditor(BillKind::SRDJ, [](Tdm &d, QWidget *p) { return new TfrmSRDJBill(d, p); });
    BillEditors::registerEditor(BillKind::ZCDJ, [](Tdm &d, QWidget *p) { return new TfrmZCDJBill(d, p); });
    // kind is captured by value, so each list page factory keeps its own kind after the loop moves
    // on.
    for (BillKind kind : {BillKind::SXSK, BillKind::JHFK, BillKind::SRDJ, BillKind::ZCDJ})
        PageRegistry::add(documentKind(kind).moduleKey,
            [kind](QWidget *parent) { return new TfrmMoneyBillList(*dm, kind, parent); });
}
