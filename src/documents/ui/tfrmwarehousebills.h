#pragma once

#include "tfrmbasebillinput.h"

class QAction;

// The warehouse documents on the bill editor base: other receipt and issue (the
// plain layout with an in/out type), stock-take and transfer.
class TfrmSPRKBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmSPRKBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::SPRK, parent)
    {
        cbbType->setObjectName(QStringLiteral("cbbRkType"));
    }
};

class TfrmSPCKBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmSPCKBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::SPCK, parent)
    {
        cbbType->setObjectName(QStringLiteral("cbbCKType"));
    }
};

// The stock-take: lines carry the warehouse's quantity on record; a variant has
// one line only; the counter can list the whole warehouse (or one goods class)
// and type only what is found, and what was left uncounted is offered as 0.
class TfrmKCPDBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmKCPDBill(Tdm &dm, QWidget *parent = nullptr);

    QPushButton *btnLoadStock;
    QAction *mmLoadStock, *mmLoadClassStock;

public slots:
    // Lists the stock of the bill's warehouse: every goods (0) or one class.
    void loadStock(int classId = 0);
    void mmLoadClassStockClick();

protected:
    bool beforePick() override;
    QList<int> placePicked(const QList<PickedGoods> &picked, int startRow, bool fromPicker) override;
    int placeScanned(const PickedGoods &goods) override;
    bool beforeSave() override;
    void modeApplied(bool view) override;

private:
    void warehouseChosen();
};

// The transfer: the base's warehouse box is the sending one (cbbOutCK), with the
// receiving box cbbInCK beside it; choosing either rewrites the remark.
class TfrmCKDBBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmCKDBBill(Tdm &dm, QWidget *parent = nullptr);

    WarehouseComboBox *cbbOutCK;
    WarehouseComboBox *cbbInCK;
    QLabel *lbInCK;

protected:
    void gatherHeader() override;
    void setHeaderFromBill() override;
    void focusProblem(const BillProblem &problem) override;

private:
    void rewriteRemark();
};
