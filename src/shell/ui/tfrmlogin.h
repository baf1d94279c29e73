/*
 * Declares the login dialog, its slots, the showEvent and eventFilter overrides, and the CanLogin
 * flag for the caller.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The login dialog shown before the main window.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(Tdm &dm, QWidget *parent = nullptr);

    // True only after a successful login; the exit button sets it back to false.
    bool CanLogin = false;

public slots:
    void btnLoginClick();
    void btnExitClick();
    void Label3Click();
    void cbbNameSelect();
    void edtCodeExit();
    void fillNames();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    QComboBox *cbbName;
    QLineEdit *edtCode;
    QLineEdit *edtPassWord;
    QPushButton *btnLogin;
    QPushButton *btnExit;
    QLabel *Label3;
};
