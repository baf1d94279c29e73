#pragma once

#include "possettings.h"
#include "posticket.h"

#include <QDialog>

class PosTicketModel;
class TfrmPosDisplay;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;
class Tdm;

// 前台收银: the full-screen counter register. The cashier scans or types goods,
// changes quantities and prices, suspends, recalls and settles; the ticket is
// stored and its stock posted by PosStore, the receipt printed by PosReceipt.
class TfrmPos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPos(Tdm &dm, QWidget *parent = nullptr);

    // A new sale, shown modally.
    void AddRecord();
    // Loads an unsettled ticket for editing; the caller shows the window. False
    // when there is no such ticket.
    bool EditRecord(const QString &billCode);
    bool NewBill();
    bool CanSave();
    void PrintBill(const QString &billCode, bool design);

    // The actions of the keys and buttons.
    void scan(const QString &text);   // Enter in the scan box
    void suspendBill();               // F1
    void recallBill();                // F2
    void changeQty();                 // F5
    void changePrice();               // F6
    void clearAll();                  // F7
    void reprint();                   // F8
    void designReceipt();             // F9
    void settle();                    // F10
    void openDrawer();                // F11
    void systemSettings();            // F12
    void deleteLine();                // Delete
    void chooseCustomer();
    void chooseCashier();

    const PosTicket &ticket() const { return m_ticket; }
    int currentRow() const;
    void setCurrentRow(int row);
    // A key as the scan box and the grid take it; true when it was handled.
    bool handleKey(int key);

    QLineEdit *edtCode, *dDate, *edtCustom, *edtMan, *edtSN, *edtYsMoney;
    QPushButton *btnCustom, *btnMan;
    QComboBox *cbbStock;
    QTableView *DBGRID;
    QTableWidget *gridFooter;
    QLabel *lblChange, *lblMode, *lblClock;
    // The customer-facing display; nullptr unless POS.INI asks for it.
    TfrmPosDisplay *customerDisplay() const { return m_display; }
    QPushButton *btnSuspend, *btnGetBill, *btnModQty, *btnModPrice, *btnClear, *btnRePrint, *btnDesign, *btnSettle,
        *btnDrawer, *btnSysSet, *btnDelete;

    // Esc and closing: asks before the register goes.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void showTicket();
    void loadWarehouses();
    void warehouseChosen(const QString &text);
    bool store(bool settle, const Money &money);
    void backToScan();
    bool mayChangePrice();
    bool mayOpenRegister();

    Tdm &m_dm;
    PosSettings m_settings;
    PosTicket m_ticket;
    PosTicketModel *m_model;
    QTimer *Timer1;
    bool m_shownOnce = false;
    TfrmPosDisplay *m_display = nullptr;
    int m_lastRow = -1;
};
