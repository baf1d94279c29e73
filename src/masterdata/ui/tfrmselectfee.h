#pragma once

#include "tfrmbase.h"

class PickerRows;
class QPushButton;
class QTableView;
class Tdm;

// The fee item picker of income and expense bills.
class TfrmSelectFee : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectFee(Tdm &dm, QWidget *parent = nullptr);

    // The chosen item's name after the modal call; empty when nothing was chosen.
    QString GetFeeName() const { return FstrFeeName; }

    QTableView *DBGrid;
    QPushButton *btnSelect;
    QPushButton *btnClose;

public slots:
    void btnSelectClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    PickerRows *m_rows;
    QString FstrFeeName;
    bool m_shown = false;
};
