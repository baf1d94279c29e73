#pragma once

#include <QDialog>

class QComboBox;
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
    // Shows the question of the operator now in the code box, however he got there
    // (typed, picked with the mouse or the keys): never the previous operator's.
    void edtUserCodeExit();

private:
    Tdm &m_dm;
    QComboBox *edtUserCode;
    QLineEdit *edtWen;
    QLineEdit *edtTi;
    QLineEdit *edtNewPWD;
    QLineEdit *edtNewPWD2;
    QString m_questionOf; // the code whose question the question box was filled with
};
