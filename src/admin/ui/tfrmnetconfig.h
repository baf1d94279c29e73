#pragma once

#include "netconfig.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class Tdm;

// 服务器配置程序: the network edition's server in SysSet.ini, with a trial
// connection to the server's account-set catalogue.
class TfrmNetConfig : public QDialog
{
    Q_OBJECT
public:
    // Without a data module (at start, before login) the dialog checks no rights.
    explicit TfrmNetConfig(const QString &sysSetPath, QWidget *parent = nullptr);
    TfrmNetConfig(Tdm &dm, QWidget *parent = nullptr);

    bool saved() const { return m_saved; }
    // The answer of the last 测试连接.
    NetConfig::Answer lastAnswer() const { return m_lastAnswer; }

    QRadioButton *btnLocal, *btnNet;
    QLineEdit *edtIP, *edtPort, *edtName, *edtPwd;
    QPushButton *btnTest, *btnSave, *btnCancel;

public slots:
    void btnSaveClick();
    void btnTestClick();

private:
    NetConfig::Server values() const;
    // Warns and focuses the field of the first problem; true when there is none.
    bool checkValues();

    Tdm *m_dm = nullptr;
    QString m_path;
    bool m_saved = false;
    NetConfig::Answer m_lastAnswer = NetConfig::Answer::Other;
};
