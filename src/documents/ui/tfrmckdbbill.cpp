/*
 * Drives the stock transfer bill. The base's warehouse combo serves as the out-warehouse, and a
 * second combo for the in-warehouse goes in header row 0, columns 8 and 9. gatherHeader copies the
 * base's warehouse into the out fields and parses the in combo the same way. setHeaderFromBill
 * fills both combos from the stored ids. Choosing either warehouse rewrites the remark to name
 * both. The two transfer-only problems focus the in combo; all others go to the base.
 */
#include "tfrmwarehousebills.h"

#include "common.h"
#include "tdm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfrmCKDBBill::TfrmCKDBBill(Tdm &dm, QWidget *parent)
    : TfrmBaseBillInput(dm, BillKind::CKDB, parent)
    , cbbOutCK(static_cast<WarehouseComboBox *>(cbbInStock))
{
    cbbOutCK->setObjectName(QStringLiteral("cbbOutCK"));
    cbbInCK = new WarehouseComboBox(dm, this);
    cbbInCK->setObjectName(QStringLiteral("cbbInCK"));
    lbInCK = new QLabel(kind().inWarehouseLabel, this);
    lbInCK->setObjectName(QStringLiteral("lbInCK"));
    lbInCK->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_headerGrid->addWidget(lbInCK, 0, 8);
    m_headerGrid->addWidget(cbbInCK, 0, 9);
    edtMoney->setObjectName(QStringLiteral("edtBillMoney"));
    edtQty->setObjectName(QStringLiteral("edtBillQty"));
    setTabOrder(cbbOutCK, cbbInCK);
    connect(cbbOutCK, &QComboBox::activated, this, [this] { rewriteRemark(); });
    connect(cbbInCK, &QComboBox::activated, this, [this] { rewriteRemark(); });
}

void TfrmCKDBBill::rewriteRemark()
{
    // The remark uses the part right of ")" from each combo's text, out-warehouse first.
    edtRemark->setText(QStringLiteral("从") + RightOfSep(cbbOutCK->currentText(), QStringLiteral(")")).trimmed()
        + QStringLiteral("调货入") + RightOfSep(cbbInCK->currentText(), QStringLiteral(")")).trimmed());
}

void TfrmCKDBBill::gatherHeader()
{
    TfrmBaseBillInput::gatherHeader();
    BillHeader &h = billModel().header;
    // Runs after the base gatherHeader, whose ckId and ckName become the out fields.
    h.outCk = h.ckId;
    h.outCkName = h.ckName;
    const QString in = cbbInCK->currentText();
    try {
        // Blank or unparsable in-warehouse text gives -1, as for the base warehouse.
        h.inCk = in.trimmed().isEmpty() ? -1 : IdOf(in);
    } catch (const std::exception &) {
        h.inCk = -1;
    }
    h.inCkName = RightOfSep(in, QStringLiteral(")")).trimmed();
}

void TfrmCKDBBill::setHeaderFromBill()
{
    TfrmBaseBillInput::setHeaderFromBill();
    const BillHeader &h = billModel().header;
    // A negative outCk leaves the out combo as it is, but a negative inCk clears the in combo.
    if (h.outCk >= 0)
        cbbOutCK->setWarehouseText(m_dm.GetCKInfo(h.outCk));
    cbbInCK->setWarehouseText(h.inCk >= 0 ? m_dm.GetCKInfo(h.inCk) : QString());
}

void TfrmCKDBBill::focusProblem(const BillProblem &problem)
{
    if (problem.field == BillProblem::InWarehouse) {
        cbbInCK->setFocus();
        if (cbbInCK->isVisible())
            cbbInCK->showPopup();
    } else if (problem.field == BillProblem::SameWarehouse) {
        // For a same-warehouse problem the in combo gets focus without its list opening.
        cbbInCK->setFocus();
    } else {
        TfrmBaseBillInput::focusProblem(problem);
    }
}
