#pragma once

#include "syssettings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class Tdm;

// 系统设置: the company details of the account set, the decimal places and the
// behaviour switches of SysSet.ini. Each tab is read when it is first shown and
// "保存(&S)" saves the active tab only.
class TfrmSysSet : public QDialog
{
    Q_OBJECT
public:
    TfrmSysSet(Tdm &dm, QWidget *parent = nullptr);

    QTabWidget *MainPage;
    QWidget *tbCompany, *tbFloat, *tbSysSet;
    QLineEdit *edtName, *edtAddr, *edtMan, *edtPhone, *edtFax, *edtEmail, *edtYB, *edtURL, *edtNote;
    QComboBox *cbbPrice, *cbbCnt, *cbbMoney;
    QList<QCheckBox *> switchBoxes; // in the order of SysSettings::switches()
    QPushButton *btnSave, *btnClose;

    // The box of a [SysSet] key, or nullptr.
    QCheckBox *switchBox(const QString &key) const;

public slots:
    void btnSaveClick();

private:
    void loadTab(int index);
    void loadCompany();
    void loadDecimals();
    void loadSwitches();
    void saveCompany();
    void saveDecimals();
    void saveSwitches();

    SysSettings::Editor m_settings;
};
