#pragma once

#include <QDialog>

class QLineEdit;
class Tdm;

// Forgotten password: the hint question's answer lets the operator set a new password.
class TfrmGetPassWord : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGetPassWord(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void btnOKClick();
    void edtUserCodeExit();

private:
    Tdm &m_dm;
    QLineEdit *edtUserCode;
    QLineEdit *edtWen;
    QLineEdit *edtTi;
    QLineEdit *edtNewPWD;
    QLineEdit *edtNewPWD2;
};
