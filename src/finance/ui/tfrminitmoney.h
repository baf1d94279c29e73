#pragma once

#include "initmoney.h"
#include "tfrmbasebaseinfomanager.h"

#include <functional>

class TfrmEditInitMoney;

// The opening balances of one side: "应收账款期初管理" or "应付账款期初管理".
class TfrmInitMoneyPage : public TfrmBaseBaseInfoNotLeftManager
{
    Q_OBJECT
public:
    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    // Every balance of the side; a search condition is not offered here.
    void RefreshRecord(const Condition &where) override;

    int iBillType() const { return int(m_type); }

protected:
    TfrmInitMoneyPage(Tdm &dm, InitMoney::Type type, QWidget *parent);

private:
    // Runs the editor in one mode; the number it stored last.
    QString runEditor(const std::function<void(TfrmEditInitMoney &)> &mode);

    InitMoney::Type m_type;
};

class TfrmYsMoney : public TfrmInitMoneyPage
{
    Q_OBJECT
public:
    explicit TfrmYsMoney(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmYfMoney : public TfrmInitMoneyPage
{
    Q_OBJECT
public:
    explicit TfrmYfMoney(Tdm &dm, QWidget *parent = nullptr);
};
