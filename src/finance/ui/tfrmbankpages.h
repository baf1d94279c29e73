#pragma once

#include "tfrmbasebaseinfomanager.h"

class QComboBox;
class QDateEdit;
class QPushButton;

// "银行帐户收支明细": every audited income, expense, receipt and payment of a period
// with its signed amount, for all accounts or the one chosen.
class TfrmBankDetail : public TfrmBaseBaseInfoNotLeftManager
{
    Q_OBJECT
public:
    explicit TfrmBankDetail(Tdm &dm, QWidget *parent = nullptr);

    void RefreshRecord(const Condition &where) override;
    // Prints the movements the grid shows, in its order.
    void PrintRecord() override;
    void btnSearchClick();
    void btnRefreshClick() override;
    void cbbBankDropDown();

    QDateEdit *dDate1, *dDate2;
    QComboBox *cbbBank;
    QPushButton *btnSearch;
};

// "银行帐户余额查询": each account's opening balance, movements and balance.
class TfrmViewBankMoney : public TfrmBaseBaseInfoNotLeftManager
{
    Q_OBJECT
public:
    explicit TfrmViewBankMoney(Tdm &dm, QWidget *parent = nullptr);

    void PrintRecord() override;
};
