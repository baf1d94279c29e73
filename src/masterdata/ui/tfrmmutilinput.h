#pragma once

#include "pickers.h"
#include "tfrmselectbase.h"

class QAbstractItemModel;
class QTableView;
class VariantRows;

// The multi-variant entry of the goods documents and the label window: one goods
// style above, its colour-size variants below, each with a tick and a quantity.
// One call delivers variants of one style: choosing another style drops the ticks.
//
//   TfrmMutilInput w(dm, this);
//   w.BillType = "SX";                   // decides the price column shown
//   w.exec();
//   if (!w.GetSpCode().isEmpty())
//       use(w.chosenGoods(), w.chosenVariants());
class TfrmMutilInput : public TfrmSelectBase
{
    Q_OBJECT
public:
    explicit TfrmMutilInput(Tdm &dm, QWidget *parent = nullptr);

    // The document's picker type ("JH", "SX", "RK", "CK", "PD" or "DB"), set before showing.
    QString BillType;

    // The chosen style's code after the modal call; empty when nothing was chosen.
    QString GetSpCode() const { return FstrSpCode.trimmed(); }
    // The chosen style (colour, size and barcode empty).
    const Pickers::GoodsRow &chosenGoods() const { return m_chosenGoods; }
    // The ticked variants of the chosen style with their quantities, in the grid's order.
    const QList<Pickers::ChosenVariant> &chosenVariants() const { return m_chosenVariants; }

    QTableView *DBGridEh1;
    // The lower grid's rows: column 0 is the tick (check state), column 8 the quantity.
    QAbstractItemModel *variantModel() const;
    // The style whose variants the lower grid holds.
    QString variantsStyle() const;

protected:
    void Choose() override;
    void Back() override;
    bool AddRecord() override;
    void ListChanged() override;
    void RowActivated() override;
    void AfterShow() override;
    void done(int result) override;

private:
    void loadVariants(const QString &spCode);

    VariantRows *m_variants;
    QString FstrSpCode;
    Pickers::GoodsRow m_chosenGoods;
    QList<Pickers::ChosenVariant> m_chosenVariants;
};
