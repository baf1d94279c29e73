/*
 * Declares the hint-question dialog: a reference to the data module and the six input widgets that
 * btnOKClick reads when the operator confirms.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class Tdm;

// Hint question of the current operator.
class TfrmModWenTi : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModWenTi(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void btnOKClick();

private:
    Tdm &m_dm;
    QLineEdit *edtCode;
    QLineEdit *edtPassword;
    QComboBox *cbbOldWenTi;
    QLineEdit *edtOldDaan;
    QComboBox *cbbNewWenTi;
    QLineEdit *edtNewDaan;
};
