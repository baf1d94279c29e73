#pragma once

#include "condition.h"
#include "tfrmbasequerymanager.h"

class QComboBox;
class QRadioButton;

// 前台销售日报表: settled sales per day of the chosen range.
class TfrmPosDay : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    explicit TfrmPosDay(Tdm &dm, QWidget *parent = nullptr);
    void RefreshRecord() override;
    void PrintRecord() override;

protected:
    void loadList() override { RefreshRecord(); }
};

// 前台销售月报表: settled sales per month, each month of each year its own row.
class TfrmPosMonth : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    explicit TfrmPosMonth(Tdm &dm, QWidget *parent = nullptr);
    void RefreshRecord() override;
    void PrintRecord() override;
    // A period of the list ("本月" ... "下半年") sets the two dates.
    void choosePeriod(const QString &name);
    QComboBox *cbbDate;

protected:
    void loadList() override { RefreshRecord(); }
};

// 前台销售明细报表: the lines of the tickets in the range, settled, unsettled or all.
class TfrmPosSXCHDetail : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    explicit TfrmPosSXCHDetail(Tdm &dm, QWidget *parent = nullptr);
    void RefreshRecord() override;
    void PrintRecord() override;
    BillState state() const;
    QRadioButton *rbSettled, *rbUnsettled, *rbAll;

protected:
    void loadList() override { RefreshRecord(); }
};
