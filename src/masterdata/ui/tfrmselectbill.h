#pragma once

#include "pickers.h"
#include "tfrmbase.h"

class PickerRows;
class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableView;
class Tdm;

// The bills of a partner still open for settlement, for receipts ("OUT") and
// payments ("IN"). Several rows can be selected; returns carry negative amounts.
//
//   TfrmSelectBill w(dm, this);
//   w.FType = "OUT";
//   w.FCode = LeftOfSep(partnerBox);
//   if (w.exec() == QDialog::Accepted)
//       for (const Pickers::OpenBill &b : w.selectedBills()) ...
class TfrmSelectBill : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectBill(Tdm &dm, QWidget *parent = nullptr);

    // Set before showing: the partner's code and the side ("OUT" or "IN").
    QString FCode;
    QString FType;

    // The rows selected when the choice was confirmed, in the order they were selected.
    const QList<Pickers::OpenBill> &selectedBills() const { return m_selected; }
    // Every row listed by the last search, in the order the query gave them.
    const QList<Pickers::OpenBill> &listedBills() const { return m_bills; }

    QCheckBox *btnCheck;
    QDateEdit *dDate1;
    QDateEdit *dDate2;
    QPushButton *btnSearch;
    QPushButton *btnSelect;
    QTableView *DBGrid;

public slots:
    void btnSearchClick();
    void btnSelectClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    PickerRows *m_rows;
    QList<Pickers::OpenBill> m_bills;
    QList<Pickers::OpenBill> m_selected;
    bool m_shown = false;
};
