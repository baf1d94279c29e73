#pragma once

#include "ledgers.h"
#include "tfrmbasequerymanager.h"

class QCheckBox;
class QComboBox;

// One side's ledger (总帐): per partner the sums of the items of the period.
class TfrmLedgerPage : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    void RefreshRecord() override;
    void PrintRecord() override;

    Ledgers::Filter filter() const;

    QCheckBox *btnState;
    QComboBox *cbbState;

protected:
    TfrmLedgerPage(Tdm &dm, Ledgers::Side side, QWidget *parent);

private:
    Ledgers::Side m_side;
};

class TfrmYsSum : public TfrmLedgerPage
{
    Q_OBJECT
public:
    explicit TfrmYsSum(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmYfSum : public TfrmLedgerPage
{
    Q_OBJECT
public:
    explicit TfrmYfSum(Tdm &dm, QWidget *parent = nullptr);
};
