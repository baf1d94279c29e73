#pragma once

#include "money.h"
#include "posstore.h"
#include "tfrmbase.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The small dialogs of the register. Figures are typed as digits and '.' only;
// Enter confirms, Esc cancels.

// 收款窗口: amount due, amount received and the change, shown large.
class TfrmGetMoney : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmGetMoney(const Money &due, const QString &moneyMask, QWidget *parent = nullptr);
    bool GetSelect() const { return m_selected; }
    // The money taken: what was received, at most the amount due.
    Money GetMoney() const;
    Money received() const;
    Money change() const;

    QLineEdit *edtYsMoney, *edtSsMoney, *edtZlMoney;
    QPushButton *btnOK, *btnCancel;

    void confirm();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void recompute();
    Money m_due;
    QString m_mask;
    bool m_selected = false;
};

// 更改数量 (F5).
class TfrmPosModQty : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmPosModQty(const PosLine &line, const QString &countMask, QWidget *parent = nullptr);
    // The new quantity (the old one after Esc).
    Money GetQty() const { return m_qty; }
    QLineEdit *edtNewQty;
    void confirm();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Money m_qty;
};

// 更改价格 (F6): new price, discount and discounted price kept in step.
class TfrmPosModPrice : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmPosModPrice(const PosLine &line, const QString &moneyMask, QWidget *parent = nullptr);
    Money GetNewPrice() const { return m_newPrice; }
    Money GetJK() const { return m_jk; }
    Money GetJKPrice() const { return m_jkPrice; }
    QLineEdit *edtNewPrice, *edtJK, *edtJKPrice;
    void confirm();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fromPrice();
    void fromDiscounted();
    QString m_mask;
    Money m_newPrice, m_jk, m_jkPrice;
    bool m_updating = false;
};

// 取得草稿单据 (F2): the suspended tickets.
class TfrmGetPosBill : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmGetPosBill(const QList<PosSuspended> &bills, QWidget *parent = nullptr);
    bool IsSelect() const { return m_selected; }
    QString sCode;
    QTableWidget *DBGridEh1;
    void choose();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selected = false;
};

// 前台参数设置 (F12) over POS.INI.
class TfrmPosSysSet : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmPosSysSet(const QString &appPath, QWidget *parent = nullptr);
    QCheckBox *chkPrint, *chkPrview, *chkNarrow, *chkDisplay;
    QComboBox *cbbPort, *cbbBand, *cbbCommand;
    QPushButton *btnTest, *btnSave, *btnCancel;
    void save();
    void testDrawer();

private:
    QString m_appPath;
};
