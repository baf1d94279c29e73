#pragma once

#include "tfrmbasebillinput.h"
#include "tfrmbilllist.h"

#include <QLineEdit>

// The money documents on the bill editor base: receipt and payment (lines that
// settle the partner's open items) and income and expense (lines of fee items).
// What differs is the kind's row of the kinds table; this class adds the account
// box, the pickers of items and fees and the settlement audit.
class TfrmMoneyBillInput : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    TfrmMoneyBillInput(Tdm &dm, BillKind kind, QWidget *parent = nullptr);

    ChoiceComboBox *cbbBank;
    QLabel *lbBank;

public slots:
    // The open-items picker (receipt, payment) or the fee picker (income, expense).
    void btnSelectSPClick() override;

protected:
    void gatherHeader() override;
    void setHeaderFromBill() override;
    void focusProblem(const BillProblem &problem) override;
    void auditStored(const QString &billCode) override;
    bool partnerChanging(const QString &text) override;

private:
    bool settlement() const { return kind().layout == LineLayout::Settlement; }
    void pickOpenItems();
    void pickFee();
};

class TfrmSXSKBill : public TfrmMoneyBillInput
{
    Q_OBJECT
public:
    explicit TfrmSXSKBill(Tdm &dm, QWidget *parent = nullptr) : TfrmMoneyBillInput(dm, BillKind::SXSK, parent) { }
};

class TfrmJHFKBill : public TfrmMoneyBillInput
{
    Q_OBJECT
public:
    explicit TfrmJHFKBill(Tdm &dm, QWidget *parent = nullptr) : TfrmMoneyBillInput(dm, BillKind::JHFK, parent) { }
};

class TfrmSRDJBill : public TfrmMoneyBillInput
{
    Q_OBJECT
public:
    explicit TfrmSRDJBill(Tdm &dm, QWidget *parent = nullptr) : TfrmMoneyBillInput(dm, BillKind::SRDJ, parent)
    {
        edtNote->setObjectName(QStringLiteral("edtSRNote"));
    }
};

class TfrmZCDJBill : public TfrmMoneyBillInput
{
    Q_OBJECT
public:
    explicit TfrmZCDJBill(Tdm &dm, QWidget *parent = nullptr) : TfrmMoneyBillInput(dm, BillKind::ZCDJ, parent)
    {
        edtNote->setObjectName(QStringLiteral("edtZCNote"));
    }
};

// The list pages of the money documents (收款单据管理, 采购付款单据管理, 日常收入管理,
// 日常支出管理): the document list page whose audit and un-audit settle.
class TfrmMoneyBillList : public TfrmBillList
{
    Q_OBJECT
public:
    TfrmMoneyBillList(Tdm &dm, BillKind kind, QWidget *parent = nullptr) : TfrmBillList(dm, kind, parent) { }

protected:
    void auditStored(const QString &billCode) override;
    void unauditStored(const QString &billCode) override;
};

// The editors and list pages of the money documents under their menu items.
void registerMoneyBillPages();
