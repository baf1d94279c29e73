#pragma once

#include "tfrmbasemanager.h"

class QToolButton;

// Document list page (purchase, sales, stock and money documents).
class TfrmBaseDataManager : public TfrmBaseManager, public RecordButtons
{
    Q_OBJECT
public:
    TfrmBaseDataManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    virtual void RefreshRecord();
    // Audit and un-audit of the selected document.
    virtual void ConfirRecord() { }
    virtual void CancelRecord() { }

    QWidget *Panel22;
    QToolButton *btnSh, *btnNoSh, *btnClose, *btnFirst, *btnUp, *btnNext, *btnLast, *btnSet;

public slots:
    void DBGridMainDblClick();

protected:
    // As the base, but 本单应收/应付 (YMoney) and 未收/未付金额 (NoPay) are computed
    // and never sort, whatever the page declares.
    void setColumns(const GridColumns &columns);
    bool menuMayRun(const QToolButton *button) const override;
    void loadList() override;
};
