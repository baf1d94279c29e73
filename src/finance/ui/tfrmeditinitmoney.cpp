/*
 * A modal editor for one partner's opening balance, receivable or payable depending on the type it
 * was opened with. The partner and handler are read-only boxes filled by pickers; the partner box
 * holds "code)name", and balance() splits it back. Adding fetches the next code, is refused when
 * partnerTaken returns a message, and then saves. Editing keeps the row version from the load and
 * sends it with the update. CheckRecord hands the typed text to InitMoney::check and focuses the
 * field its message names.
 */
#include "tfrmeditinitmoney.h"

#include "appsettings.h"
#include "lterror.h"
#include "numberedit.h"
#include "tdm.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "userdialogs.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// A read-only box filled from a picker by the ">>" button beside it.
QWidget *pickedRow(QWidget *parent, QLineEdit *&box, const char *boxName, QToolButton *&button, const char *buttonName)
{
    // Returns the row widget; the box and button pointers reach the caller through the reference
    // arguments, and the box takes the stretch.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box = new QLineEdit(row);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setReadOnly(true);
    box->setMinimumWidth(220);
    button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral(">>"));
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return row;
}

} // namespace

TfrmEditInitMoney::TfrmEditInitMoney(Tdm &dm, int billType, QWidget *parent)
    : TfrmBaseBaseInfoInput(parent)
    , iBillType(billType)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditInitMoney"));
    setCaptionOf(edtCode, QStringLiteral("单据编号"));
    // Read-only because new codes come from InitMoney::nextCode and existing codes stay as stored.
    edtCode->setReadOnly(true);
    dDate = new QDateEdit(QDate::currentDate(), this);
    dDate->setObjectName(QStringLiteral("dDate"));
    dDate->setCalendarPopup(true);
    dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addField(dDate, QStringLiteral("业务日期"));
    // edtUnit and SpeedButton1 are created inside pickedRow, so they exist only after this line.
    m_fields->addRow(QStringLiteral("往来单位"), pickedRow(this, edtUnit, "edtUnit", SpeedButton1, "SpeedButton1"));
    m_fields->addRow(QStringLiteral("经办人"), pickedRow(this, edtMan, "edtMan", SpeedButton2, "SpeedButton2"));
    edtMoney = new NumberEdit(this);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    edtMoney->setCaption(QStringLiteral("期初金额"));
    // What the shop owed a partner is entered as a negative balance.
    NumberText::Options money;
    money.allowNegative = true;
    edtMoney->setOptions(money);
    addField(edtMoney, QStringLiteral("期初金额"));
    edtNote = addEdit(QStringLiteral("edtNote"), QStringLiteral("备注"));
    bindPicker(edtUnit, SpeedButton1);
    bindPicker(edtMan, SpeedButton2);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmEditInitMoney::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmEditInitMoney::SpeedButton2Click);
    finishTabOrder();
}

InitMoney::Type TfrmEditInitMoney::type() const
{
    // Any bill type other than Payable is treated as Receivable.
    return iBillType == InitMoney::Payable ? InitMoney::Payable : InitMoney::Receivable;
}

void TfrmEditInitMoney::ClearInputs()
{
    // The date stays: a run of balances is usually entered for one day.
    const QDate date = dDate->date();
    TfrmBaseBaseInfoInput::ClearInputs();
    dDate->setDate(date);
    // In add mode each clear fetches a fresh code, so a run of adds gets successive codes.
    if (FOpt == TOpType::otAdd)
        edtCode->setText(InitMoney::nextCode(m_dm, type()));
}

void TfrmEditInitMoney::AddRecord()
{
    // Opening an add starts from today's date, not from the date of an earlier session.
    dDate->setDate(QDate::currentDate());
    TfrmBaseBaseInfoInput::AddRecord();
    // Save is on and add is off while the dialog is open.
    btnSave->setEnabled(true);
    btnAdd->setEnabled(false);
    showModal();
}

void TfrmEditInitMoney::load(const QString &code)
{
    InitMoney::Balance b;
    // An unknown code leaves the fields as the base call left them.
    if (!InitMoney::load(m_dm, code, b))
        return;
    edtCode->setText(b.billCode);
    dDate->setDate(b.date);
    // Shown as "code)name", the same form balance() splits at the first ')'.
    edtUnit->setText(b.unitCode + QLatin1Char(')') + b.theUnit);
    edtMan->setText(b.inMan);
    edtMoney->setValue(b.amount);
    edtNote->setText(b.note);
    // The row version is sent back by SaveEditRecord with the update.
    m_rowVer = b.rowVer;
}

void TfrmEditInitMoney::EditRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::EditRecord(code);
    load(code);
    showModal();
}

void TfrmEditInitMoney::ViewRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::ViewRecord(code);
    load(code);
    showModal();
}

void TfrmEditInitMoney::SpeedButton1Click()
{
    TfrmSelectCustom picker(m_dm, this);
    picker.exec();
    const QString chosen = picker.GetCusCode();
    // Only a non-empty choice replaces the box; cancelling the picker keeps the current partner.
    if (!chosen.isEmpty())
        edtUnit->setText(chosen);
}

void TfrmEditInitMoney::SpeedButton2Click()
{
    TfrmSelectEmp picker(m_dm, this);
    picker.setWindowTitle(QStringLiteral("员工选择"));
    picker.exec();
    const QString chosen = picker.GetEmpCode();
    if (!chosen.isEmpty())
        edtMan->setText(chosen);
}

bool TfrmEditInitMoney::CheckRecord()
{
    // Whether the code is still free is checked only when adding.
    const QString why = InitMoney::check(m_dm, {edtCode->text(), edtUnit->text(), edtMan->text(), edtMoney->text()},
                                         FOpt == TOpType::otAdd);
    if (why.isEmpty())
        return true;
    // The message's wording picks the field: one starting with 往来 goes to the partner, 经办 to the
    // handler, one containing 金额 to the amount, and any other to the code. Rewording check's
    // messages moves the focus.
    QWidget *field = why.startsWith(QStringLiteral("往来")) ? static_cast<QWidget *>(edtUnit)
        : why.startsWith(QStringLiteral("经办")) ? static_cast<QWidget *>(edtMan)
        : why.contains(QStringLiteral("金额")) ? static_cast<QWidget *>(edtMoney)
                                             : static_cast<QWidget *>(edtCode);
    return refuse(field, why);
}

InitMoney::Balance TfrmEditInitMoney::balance() const
{
    InitMoney::Balance b;
    b.billCode = edtCode->text().trimmed();
    b.type = type();
    b.date = dDate->date();
    b.inMan = edtMan->text().trimmed();
    // For example, "C001)Acme" gives code C001 and name Acme; text with no ')' gives the whole
    // text as the code and an empty name.
    b.unitCode = edtUnit->text().section(QLatin1Char(')'), 0, 0).trimmed();
    b.theUnit = edtUnit->text().section(QLatin1Char(')'), 1).trimmed();
    b.amount = edtMoney->value();
    b.note = edtNote->text().trimmed();
    return b;
}

bool TfrmEditInitMoney::SaveAddRecord()
{
    const InitMoney::Balance b = balance();
    // Checked before the add and again after it, because an empty code from add is treated as the
    // partner taken in between, and its message is fetched again.
    if (const QString why = InitMoney::partnerTaken(m_dm, b.unitCode); !why.isEmpty()) {
        ShowWarning(why);
        return false;
    }
    QString code;
    try {
        code = InitMoney::add(m_dm, b, CurrentUser().name);
    } catch (const LtError &e) {
        return storeFailed(e.message());
    }
    if (code.isEmpty()) {
        ShowWarning(InitMoney::partnerTaken(m_dm, b.unitCode));
        return false;
    }
    // The saved code is kept for the caller.
    m_saved = code;
    return true;
}

bool TfrmEditInitMoney::SaveEditRecord()
{
    try {
        InitMoney::Balance b = balance();
        // The update gets the loaded version and writes the new one back into b; keeping it lets a
        // second save from the same dialog pass its check.
        b.rowVer = m_rowVer;
        InitMoney::update(m_dm, b, CurrentUser().name);
        m_rowVer = b.rowVer;
    } catch (const LtError &e) {
        return storeFailed(e.message());
    }
    m_saved = edtCode->text().trimmed();
    return true;
}
