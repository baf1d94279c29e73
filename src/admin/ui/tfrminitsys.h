#pragma once

#include "tfrmbase.h"

class QPushButton;
class QRadioButton;
class QTreeWidget;
class Tdm;

// "系统初始化\清除所有系统数据": the tables that can be emptied, each with a check
// box and the outcome of the last run.
class TfrmInitSys : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmInitSys(Tdm &dm, QWidget *parent = nullptr);

    QTreeWidget *lvTables;
    QRadioButton *rbAll, *rbNone;
    QPushButton *btnOK, *btnClose;

public slots:
    void btnOKClick();
    void checkAll(bool on);

private:
    Tdm &m_dm;
};
