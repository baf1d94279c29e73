/*
 * The employee picker on TfrmSelectBase sets the employee columns and captions, stores the chosen
 * row's trimmed name, which GetEmpCode returns, and adds through the employee editor.
 */
#include "tfrmselectemp.h"

#include "ltgrid.h"
#include "recordeditors.h"

#include <QLabel>
#include <QPushButton>

TfrmSelectEmp::TfrmSelectEmp(Tdm &dm, QWidget *parent)
    : TfrmSelectBase(dm, Pickers::Kind::Employee, QStringLiteral("frmSelectEmp"), QStringLiteral("员工选择"), parent)
{
    btnAdd->setText(QStringLiteral("增加"));
    btnOut->setText(QStringLiteral("返回(&C)"));
    lblHint->setText(QStringLiteral("双击可选中经手人信息"));
    setColumns({
        { QStringLiteral("EmpCode"), QStringLiteral("工号"), ColumnKind::Text, 80 },
        { QStringLiteral("EmpName"), QStringLiteral("姓名"), ColumnKind::Text, 80 },
        { QStringLiteral("EmpSex"), QStringLiteral("性别"), ColumnKind::Text, 50 },
        { QStringLiteral("EmpPhone"), QStringLiteral("联系电话") },
        { QStringLiteral("EmpAddr"), QStringLiteral("联系地址"), ColumnKind::Text, 160 },
        { QStringLiteral("EmpInDate"), QStringLiteral("入职日期"), ColumnKind::Date, 90 },
        { QStringLiteral("EmpNote"), QStringLiteral("描述"), ColumnKind::Text, 140 },
    });
}

void TfrmSelectEmp::Choose()
{
    if (!HasCurrentRow(QStringLiteral("没有经手人信息。")))
        return;
    // The EmpName column is stored in FstrEmpCode; Back is not overridden, so going back only
    // rejects.
    FstrEmpCode = gdGrid->currentValue(QStringLiteral("EmpName")).toString().trimmed();
    accept();
}

bool TfrmSelectEmp::AddRecord()
{
    // Its result goes back to btnAddClick in the base, which relists every employee afterwards.
    return RecordEditors::addEmployee(dm(), this);
}
