/*
 * Declares the dialog that changes the current operator's password, holding the data module and
 * five line edits: current user, user name, old password and the new password typed twice.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class Tdm;

// Own password of the current operator.
class TfrmModPWD : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModPWD(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void btnSaveClick();

private:
    Tdm &m_dm;
    QLineEdit *edtCurUser;
    QLineEdit *edtUserName;
    QLineEdit *edtOldPWD;
    QLineEdit *edtNewPWD;
    QLineEdit *edtNewPWD2;
};
