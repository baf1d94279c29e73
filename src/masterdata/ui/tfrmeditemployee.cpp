/*
 * Edits an employee on the partner input base: gender and state lists, a join date, a note box and
 * a checkbox for the default handler are laid out in a grid with the base's boxes. CheckRecord
 * refuses blanks in order, inputs and loadRecord map the widgets to Emp columns, afterSave updates
 * the default, and addEmployee runs the editor in add mode.
 */
#include "tfrmeditemployee.h"

#include "appsettings.h"
#include "columnlimit.h"
#include "recordeditors.h"
#include "tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmEditEmployee::TfrmEditEmployee(Tdm &dm, QWidget *parent)
    : TfrmPartnerInput(dm, Partners::employee(), QStringLiteral("frmEditEmployee"), parent)
{
    cbbSex
        = newList(QStringLiteral("cbbSex"), { QStringLiteral("男性"), QStringLiteral("女性"), QStringLiteral("未知") });
    edtPhone = newEdit(QStringLiteral("edtPhone"), QStringLiteral("EmpPhone"));
    dDate = new QDateEdit(this);
    dDate->setObjectName(QStringLiteral("dDate"));
    dDate->setCalendarPopup(true);
    dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbbState = newList(QStringLiteral("cbbState"), { QStringLiteral("在职"), QStringLiteral("离职") });
    edtAddr = newEdit(QStringLiteral("edtAddr"), QStringLiteral("EmpAddr"));
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    // Tab leaves the note rather than typing a tab, keeping keyboard entry moving through the
    // grid.
    mmNote->setTabChangesFocus(true);
    mmNote->setFixedHeight(64);
    limitToColumn(mmNote, table().table, QStringLiteral("EmpNote"));
    btnDefault = new QCheckBox(QStringLiteral("设为默认经手人"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));

    place(0, 0, edtCode, QStringLiteral("职员工号"));
    place(0, 1, edtName, QStringLiteral("职员姓名"));
    place(1, 0, edtIMCode, QStringLiteral("拼音码"));
    place(1, 1, edtClass, QStringLiteral("所属分类"));
    place(2, 0, cbbSex, QStringLiteral("职员性别 "));
    place(2, 1, edtPhone, QStringLiteral("联系电话"));
    place(3, 0, dDate, QStringLiteral("入职日期"));
    place(3, 1, cbbState, QStringLiteral("职员状态"));
    place(4, 0, edtAddr, QStringLiteral("联系地址"), 2);
    place(5, 0, mmNote, QStringLiteral("备注 "), 2);
    // An empty caption puts the checkbox alone on the last row.
    place(6, 0, btnDefault, QString(), 2);
    finishTabOrder();
}

void TfrmEditEmployee::ClearInputs()
{
    TfrmPartnerInput::ClearInputs();
    // Index 0 selects 男性 and 在职 for a new employee.
    cbbSex->setCurrentIndex(0);
    cbbState->setCurrentIndex(0);
    btnDefault->setChecked(false);
}

bool TfrmEditEmployee::CheckRecord()
{
    // Checks stop at the first blank in the order code, name, gender, class, state; checkNewCode
    // runs last.
    if (!checkCode(QStringLiteral("工号不能为空。")))
        return false;
    if (edtName->text().trimmed().isEmpty())
        return refuse(edtName, QStringLiteral("姓名不能为空。"));
    if (cbbSex->currentText().trimmed().isEmpty())
        return refuse(cbbSex, QStringLiteral("请选择性别。"));
    if (edtClass->text().trimmed().isEmpty())
        return refuse(edtClass, QStringLiteral("请选择所属分类。"));
    if (cbbState->currentText().trimmed().isEmpty())
        return refuse(cbbState, QStringLiteral("请选择职员状态。"));
    return checkNewCode();
}

Partners::Values TfrmEditEmployee::inputs(bool adding) const
{
    const QDateTime now = QDateTime::currentDateTime();
    // The note is stored as typed, without trimming, unlike the other text columns.
    Partners::Values v { { QStringLiteral("IMCode"), edtIMCode->text().trimmed() },
        { QStringLiteral("EmpName"), edtName->text().trimmed() },
        { QStringLiteral("EmpSex"), cbbSex->currentText().trimmed() },
        { QStringLiteral("EmpPhone"), edtPhone->text().trimmed() },
        { QStringLiteral("EmpAddr"), edtAddr->text().trimmed() }, { QStringLiteral("EmpInDate"), dDate->date() },
        { QStringLiteral("EmpState"), cbbState->currentText().trimmed() },
        { QStringLiteral("EmpNote"), mmNote->toPlainText() }, { QStringLiteral("OperMan"), CurrentUser().name },
        { QStringLiteral("LastModDate"), now }, { QStringLiteral("ClassID"), classId() } };
    if (adding)
        v.append({ QStringLiteral("InputDate"), now });
    return v;
}

QStringList TfrmEditEmployee::loadedFields() const
{
    return { QStringLiteral("EmpCode"), QStringLiteral("IMCode"), QStringLiteral("EmpName"), QStringLiteral("EmpSex"),
        QStringLiteral("EmpPhone"), QStringLiteral("EmpAddr"), QStringLiteral("EmpInDate"), QStringLiteral("EmpState"),
        QStringLiteral("EmpNote"), QStringLiteral("ClassID") };
}

void TfrmEditEmployee::loadRecord(const QVariantMap &row)
{
    const auto text = [&row](const char *field) { return row.value(QString::fromLatin1(field)).toString().trimmed(); };
    edtCode->setText(text("EmpCode"));
    edtName->setText(text("EmpName"));
    edtIMCode->setText(text("IMCode"));
    cbbSex->setCurrentIndex(cbbSex->findText(text("EmpSex")));
    edtPhone->setText(text("EmpPhone"));
    edtAddr->setText(text("EmpAddr"));
    // An invalid or missing join date leaves the date box as it was.
    if (const QDate joined = Sql::toDateTime(row.value(QStringLiteral("EmpInDate"))).date(); joined.isValid())
        dDate->setDate(joined);
    cbbState->setCurrentIndex(cbbState->findText(text("EmpState")));
    mmNote->setPlainText(text("EmpNote"));
    loadClass(row.value(QStringLiteral("ClassID")));
    // The default checkbox compares the employee name, not the code, with the stored default; an
    // empty name never counts.
    const QString name = text("EmpName");
    btnDefault->setChecked(!name.isEmpty() && name == dm().settings().defaultEmp.trimmed());
}

void TfrmEditEmployee::afterSave()
{
    // Unticking leaves the default as it is: another employee takes it only by a tick.
    if (btnDefault->isChecked())
        Partners::setDefaultEmployee(dm().settings(), edtName->text());
}

// Unlike the customer editor this returns false for the flag, with its own closing message.
TfrmPartnerInput::CodeChangeTexts TfrmEditEmployee::codeChangeTexts() const
{
    return { false, QStringLiteral("更新成功。将关闭该窗口。") };
}

// Returns true when the editor stored at least one employee code.
bool RecordEditors::addEmployee(Tdm &dm, QWidget *parent)
{
    TfrmEditEmployee editor(dm, parent);
    editor.AddRecord();
    return !editor.storedCodes().isEmpty();
}
