/*
 * Declares the employee editor with its own gender, phone, join date, state, address, note and
 * default-handler widgets beside the base partner boxes.
 */
#pragma once

#include "tfrmpartnerinput.h"

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;

// Employee editor; "设为默认经手人" makes the employee the one new documents propose.
class TfrmEditEmployee : public TfrmPartnerInput
{
    Q_OBJECT
public:
    explicit TfrmEditEmployee(Tdm &dm, QWidget *parent = nullptr);

    bool CheckRecord() override;
    void ClearInputs() override;

    QLineEdit *edtPhone, *edtAddr;
    QComboBox *cbbSex, *cbbState;
    QDateEdit *dDate;
    QPlainTextEdit *mmNote;
    // Ticking it makes afterSave store this employee's name as the default.
    QCheckBox *btnDefault;

protected:
    Partners::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
    void afterSave() override;
    CodeChangeTexts codeChangeTexts() const override;
};
