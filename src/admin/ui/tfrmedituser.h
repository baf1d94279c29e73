#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// The operator dialog: add mode with an empty code, edit mode for a stored operator.
// In edit mode the password boxes start empty: empty keeps the stored password.
class TfrmEditUser : public QDialog
{
    Q_OBJECT
public:
    TfrmEditUser(Tdm &dm, const QString &code, QWidget *parent = nullptr);

    // False when the operator to edit was not found (the dialog has said so).
    bool isReady() const { return m_ready; }
    bool saved() const { return m_saved; }

    QLineEdit *edtCode, *edtName, *edtPass, *edtPass2, *edtNote, *edtDaan;
    QComboBox *cbbState, *cbbWenTi;
    QPushButton *btnSave, *btnCancel;

public slots:
    void btnSaveClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    bool m_addMode;
    bool m_ready = true;
    bool m_saved = false;
};
