#pragma once

#include "bill.h"
#include "colorsizegrid.h"
#include "tfrmbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Tdm;

// "颜色尺码录入": a style's colours by its sizes, each cell showing the stock of the
// bill's warehouse and taking a quantity. Tab and the arrows move between the cells
// that are variants of the style; Enter moves on, and on the last cell returns with
// every cell that has a quantity.
class TfrmColorSizeEntry : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmColorSizeEntry(Tdm &dm, const Bill &bill, QWidget *parent = nullptr);

    // Shows the style in the table (the quantities start empty); false, after telling
    // the operator, when there is no such style or it has no colours and sizes.
    bool loadStyle(const QString &spCode);
    const ColorSizeGrid &entry() const { return m_entry; }
    // The cells with a quantity, for Bill::fillPicked.
    QList<PickedGoods> picked() const { return m_entry.picked(); }
    // The first cell that takes a quantity gets the keyboard.
    void focusFirstCell();

    QLineEdit *edtSpCode;
    QPushButton *btnSelectSp, *btnOK, *btnCancel;
    QLabel *lblSpName, *lblCk, *lblTotal;
    QTableWidget *grdEntry;

public slots:
    void btnOKClick();
    void btnSelectSpClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    void cellEdited(int row, int column);
    void updateTotals();
    // Enter on a cell: the next cell, or the window's answer on the last one.
    void enterOnCell();
    bool isLastCell(int row, int column) const;

    Tdm &m_dm;
    int m_ckId;
    Bill m_bill; // the lines a pick may not repeat
    ColorSizeGrid m_entry;
    bool m_filling = false;
};

namespace ColorSizeEntry {
// Asks for a style and its quantities by colour and size against the stock of the
// bill's warehouse; returns the picked goods, empty when cancelled. `spCode` opens
// on that style (the goods of the current line).
QList<PickedGoods> choose(Tdm &dm, const Bill &bill, QWidget *parent, const QString &spCode = {});
} // namespace ColorSizeEntry
