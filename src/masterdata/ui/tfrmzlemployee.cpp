/*
 * Builds the company staff page in the same way as the customer page: TfrmPartnerPage receives the
 * staff columns, search fields, messages, the employee import target and a factory for
 * TfrmEditEmployee. Only the constructor is added, so all behaviour comes from the base page.
 */
#include "tfrmzlemployee.h"

#include "tfrmeditemployee.h"

namespace {

GridColumns columns()
{
    using K = ColumnKind;
    // ClassID is the only hidden column; IfDefault is a Bool column, and the hire date and time
    // stamps use the Date and DateTime kinds.
    return { { QStringLiteral("EmpCode"), QStringLiteral("工号"), K::Text, 90 },
        { QStringLiteral("EmpName"), QStringLiteral("姓名"), K::Text, 100 },
        { QStringLiteral("EmpSex"), QStringLiteral("性别"), K::Text, 60 },
        { QStringLiteral("EmpPhone"), QStringLiteral("联系电话"), K::Text, 110 },
        { QStringLiteral("EmpAddr"), QStringLiteral("联系地址"), K::Text, 180 },
        { QStringLiteral("EmpInDate"), QStringLiteral("入职日期"), K::Date, 90 },
        { QStringLiteral("EmpNote"), QStringLiteral("备注"), K::Text, 150 },
        { QStringLiteral("EmpState"), QStringLiteral("状态"), K::Text, 60 },
        { QStringLiteral("OperMan"), QStringLiteral("操作员"), K::Text, 80 },
        { QStringLiteral("InputDate"), QStringLiteral("录入时间"), K::DateTime, 140 },
        { QStringLiteral("LastModDate"), QStringLiteral("最后修改时间"), K::DateTime, 140 },
        GridColumn(QStringLiteral("ClassID"), QStringLiteral("ClassID"), K::Integer).hidden(),
        { QStringLiteral("IfDefault"), QStringLiteral("是否默认"), K::Bool, 70 },
        { QStringLiteral("IMCode"), QStringLiteral("拼音码"), K::Text, 90 } };
}

SearchFields searchFields()
{
    // Only the hire date search carries FieldKind::Date; every other field uses the default kind.
    return { { QStringLiteral("工号"), QStringLiteral("EmpCode") },
        { QStringLiteral("拼音码"), QStringLiteral("IMCode") }, { QStringLiteral("姓名"), QStringLiteral("EmpName") },
        { QStringLiteral("性别"), QStringLiteral("EmpSex") },
        { QStringLiteral("联系电话"), QStringLiteral("EmpPhone") },
        { QStringLiteral("联系地址"), QStringLiteral("EmpAddr") },
        { QStringLiteral("入职日期"), QStringLiteral("EmpInDate"), FieldKind::Date },
        { QStringLiteral("职员状态"), QStringLiteral("EmpState") } };
}

} // namespace

// Both no-record messages are the same text here; the third string is the delete confirmation, and
// each call of the lambda returns a new TfrmEditEmployee.
TfrmZlEmployee::TfrmZlEmployee(Tdm &dm, QWidget *parent)
    : TfrmPartnerPage(
        dm, QStringLiteral("frmZlEmployee"), QStringLiteral("公司职员信息管理"), Partners::employee(), columns(),
        searchFields(),
        { QStringLiteral("当前没有职员记录。"), QStringLiteral("当前没有职员记录。"),
            QStringLiteral("是否真的要删除该职员资料。"), QStringLiteral("职员信息EXCEL文件导入"), SheetImport::Target::Employees },
        [](Tdm &dm, QWidget *parent) -> TfrmPartnerInput * { return new TfrmEditEmployee(dm, parent); }, parent)
{ }
