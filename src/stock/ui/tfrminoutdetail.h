#pragma once

#include "inoutdetail.h"
#include "tfrmbasequerymanager.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;

// "商品出入库明细报表": every stock-moving document line between two dates, over all
// document kinds, with its signed change; filters by goods, colour, size,
// warehouse and audit state.
class TfrmInOutDetail : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    explicit TfrmInOutDetail(Tdm &dm, QWidget *parent = nullptr);

    void RefreshRecord() override;
    void PrintRecord() override;
    InOutDetail::Filter filter() const;
    // Fills the code, name or 规格型号 filter from the style chosen in the
    // goods picker.
    void btnSelectSpClick();
    void btnSelectSpNameClick();
    void btnSelectSpKgClick();

    QCheckBox *chkCode, *chkName, *chkKg, *chkColor, *chkSize, *chkStock;
    QComboBox *cbxCode, *cbxName, *cbxKg, *cbxColor, *cbxSize, *cbxStock;
    QRadioButton *rbAudited, *rbNotAudited, *rbAll;
    QToolButton *btnSelectSp, *btnSelectSpName, *btnSelectSpKg;

protected:
    void loadList() override;

private:
    // The style chosen in the goods picker; empty when none was.
    QString pickStyle();
};
