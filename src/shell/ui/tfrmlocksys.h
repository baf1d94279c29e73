#pragma once

#include <QDialog>

class QLineEdit;
class Tdm;

// Lock: only the current operator's password, or leaving the program, ends it.
class TfrmLockSys : public QDialog
{
    Q_OBJECT
public:
    // exec() result when the operator chose to leave the program.
    enum { ExitProgram = 2 };

    explicit TfrmLockSys(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void btnOKClick();
    void btnExitClick();
    // Esc and every other way out are refused.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Tdm &m_dm;
    QLineEdit *edtPWD;
};
