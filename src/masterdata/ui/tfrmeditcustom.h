/*
 * Declares the customer and supplier editor: its own contact, state and discount widgets beside
 * the base's code, name, pinyin and class boxes.
 */
#pragma once

#include "numberedit.h"
#include "tfrmpartnerinput.h"

// Customer/supplier editor.
class TfrmEditCustom : public TfrmPartnerInput
{
    Q_OBJECT
public:
    explicit TfrmEditCustom(Tdm &dm, QWidget *parent = nullptr);

    bool CheckRecord() override;
    void ClearInputs() override;

    QLineEdit *edtMan, *edtPhone, *edtFax, *edtAddr, *edtEmail, *edtUrl, *edtRemark;
    // Holds the discount factor; an empty box becomes 1 once CheckRecord runs.
    NumberEdit *edtJK;
    // Kept for the record but not offered: they are stored empty.
    QLineEdit *edtBank, *edtAcc, *edtTax;
    QComboBox *cbbState;

protected:
    Partners::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
    CodeChangeTexts codeChangeTexts() const override;
};
