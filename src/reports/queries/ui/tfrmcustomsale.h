#pragma once

#include "salesreports.h"
#include "tfrmsalesreport.h"

class QCheckBox;
class QComboBox;
class QToolButton;

// 客户销售排行榜: net sales per customer and audit state, the 20 largest as bars.
class TfrmCustomSale : public TfrmSalesReport
{
    Q_OBJECT
public:
    explicit TfrmCustomSale(Tdm &dm, QWidget *parent = nullptr);

    SalesReports::Filter filter() const;

    QCheckBox *chkUnit, *chkState;
    QComboBox *cbxUnit, *cbxState;
    QToolButton *btnSelectUnit;

protected:
    ListQuery reportQuery() override;
    ChartData reportChart(const ListQuery &query) override;
    void fillLists() override;
};
