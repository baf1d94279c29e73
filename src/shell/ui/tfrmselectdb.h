#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;
struct AppSettings;

// Choosing the account set before login; on the embedded edition it also
// creates, deletes and re-passwords sets.
class TfrmSelectDB : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectDB(AppSettings &settings, QWidget *parent = nullptr);

    bool CanLogin = false;
    // False when the catalogue could not be read; the message has been shown.
    bool isReady() const { return m_ready; }

public slots:
    void btnInClick();
    void btnNewClick();
    void btnDelClick();
    void btnModClick();
    void btnCloseClick();
    void loadList();

private:
    QString selectedName() const;
    AppSettings &m_s;
    QTableWidget *DBGrid1;
    QPushButton *btnIn, *btnNew, *btnDel, *btnMod, *btnClose;
    bool m_ready = false;
};

// The new account-set dialog.
class TfrmAddDB : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddDB(AppSettings &settings, QWidget *parent = nullptr);

public slots:
    void btnOKClick();

private:
    AppSettings &m_s;
    class QLineEdit *edtName;
    class QLineEdit *edtPWD;
    class QPlainTextEdit *mmNote;
};
