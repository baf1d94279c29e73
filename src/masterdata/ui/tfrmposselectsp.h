#pragma once

#include "listquery.h"
#include "pickers.h"
#include "tfrmbase.h"

class LtGrid;
class QLabel;
class Tdm;

// The chooser shown when a scanned or typed code matches several goods rows
// (document entry by barcode, the POS register). Double-click or Enter chooses.
//
//   QList<Pickers::GoodsRow> rows = Pickers::findGoods(dm, text, mode);
//   ... several rows:
//   TfrmPosSelectSp w(dm, Pickers::goodsLookup(dm.dialect(), text, mode), this);
//   w.iPrice = 3;
//   w.exec();
//   if (w.IsSelect()) use(w.chosenGoods());
class TfrmPosSelectSp : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmPosSelectSp(Tdm &dm, const ListQuery &lookup, QWidget *parent = nullptr);

    // Set before showing: the one price column shown. 1 purchase price, 2 outgoing
    // price, 3 retail price.
    int iPrice = 3;

    bool IsSelect() const { return m_isSelect; }
    // The row chosen; meaningful only when IsSelect().
    const Pickers::GoodsRow &chosenGoods() const { return m_chosen; }

    LtGrid *DBGridEh1;
    QLabel *Label1;

public slots:
    void Choose();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    ListQuery m_lookup;
    Pickers::GoodsRow m_chosen;
    bool m_isSelect = false;
    bool m_shown = false;
};
