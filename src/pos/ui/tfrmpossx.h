#pragma once

#include "tfrmbasedataleftmanager.h"

// 前台单据管理: the POS tickets with settle (结帐) and un-settle (反结帐) from the
// list, modify (the register in edit mode), delete and the receipt. The state
// changes go through PosStore, which checks the stored state again.
class TfrmPOSSX : public TfrmBaseDataLeftManager
{
    Q_OBJECT
public:
    explicit TfrmPOSSX(Tdm &dm, QWidget *parent = nullptr);

    QString currentBillCode() const;
    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void PrintRecord() override;
    void ConfirRecord() override;
    void CancelRecord() override;
    void RefreshRecord() override;

private:
    bool currentSettled() const;
    void reloadAt(const QString &billCode);
};
