#pragma once

#include "initmoney.h"
#include "tfrmbasebaseinfoinput.h"

class NumberEdit;
class QDateEdit;
class QToolButton;
class Tdm;

// The editor of one opening balance: receivable (iBillType 1) or payable (2).
class TfrmEditInitMoney : public TfrmBaseBaseInfoInput
{
    Q_OBJECT
public:
    TfrmEditInitMoney(Tdm &dm, int billType, QWidget *parent = nullptr);

    int iBillType;

    void AddRecord() override;
    void EditRecord(const QString &code) override;
    void ViewRecord(const QString &code) override;
    bool CheckRecord() override;
    bool SaveAddRecord() override;
    bool SaveEditRecord() override;

    // The number of the balance stored last, for the list to move to.
    const QString &savedCode() const { return m_saved; }

    void SpeedButton1Click();
    void SpeedButton2Click();

    QDateEdit *dDate;
    QLineEdit *edtUnit, *edtMan, *edtNote;
    NumberEdit *edtMoney;
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    void ClearInputs() override;

private:
    InitMoney::Type type() const;
    InitMoney::Balance balance() const;
    void load(const QString &code);

    Tdm &m_dm;
    QString m_saved;
    int m_rowVer = 0; // the version of the balance loaded
};
