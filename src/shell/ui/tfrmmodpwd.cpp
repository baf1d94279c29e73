/*
 * Dialog in which the logged-in operator changes their own password. Code and name come read-only
 * from CurrentUser; the old, new and confirmation passwords go to Login::changeOwnPassword. A
 * failed Outcome shows its message and, for the old password or the confirmation, selects that
 * field. An LtError is shown as an error. On success the message is shown and the dialog is
 * accepted.
 */
#include "tfrmmodpwd.h"

#include "appsettings.h"
#include "login.h"
#include "lterror.h"
#include "shellwidgets.h"
#include "userdialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmModPWD::TfrmModPWD(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmModPWD"));
    setWindowTitle(QStringLiteral("修改当前用户密码"));

    // Read-only, so the code sent to changeOwnPassword is the current operator's.
    edtCurUser = new QLineEdit(CurrentUser().code, this);
    edtCurUser->setObjectName(QStringLiteral("edtCurUser"));
    edtCurUser->setReadOnly(true);
    edtUserName = new QLineEdit(CurrentUser().name, this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setReadOnly(true);
    edtOldPWD = ShellWidgets::passwordEdit(QStringLiteral("edtOldPWD"), this);
    edtNewPWD = ShellWidgets::passwordEdit(QStringLiteral("edtNewPWD"), this);
    edtNewPWD2 = ShellWidgets::passwordEdit(QStringLiteral("edtNewPWD2"), this);
    auto *btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // As the default button, Save is pressed by Return in any of the password fields.
    btnSave->setDefault(true);
    auto *btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *user = new QHBoxLayout;
    user->addWidget(edtCurUser);
    user->addWidget(edtUserName);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前用户"), user);
    form->addRow(QStringLiteral("旧密码"), edtOldPWD);
    form->addRow(QStringLiteral("新密码"), edtNewPWD);
    form->addRow(QStringLiteral("确新新密码"), edtNewPWD2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(btnSave, &QPushButton::clicked, this, &TfrmModPWD::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Focus starts on the old password because the first two fields cannot be edited.
    edtOldPWD->setFocus();
}

void TfrmModPWD::btnSaveClick()
{
    Login::Outcome o;
    try {
        // Validation is left to Login::changeOwnPassword, which names the field to fix in o.focus.
        o = Login::changeOwnPassword(m_dm, edtCurUser->text(), edtOldPWD->text(), edtNewPWD->text(),
                                     edtNewPWD2->text());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("修改失败，错误信息：") + e.message());
        return;
    }
    if (!o.ok) {
        ShowWarning(o.message);
        // Any other focus value, such as the first new password, shows the warning without moving
        // focus.
        if (o.focus == Login::Field::Password) {
            edtOldPWD->selectAll();
            edtOldPWD->setFocus();
        } else if (o.focus == Login::Field::NewPassword2) {
            edtNewPWD2->selectAll();
            edtNewPWD2->setFocus();
        }
        return;
    }
    ShowInfo(o.message);
    // The dialog closes only on success; after any failure the typed passwords stay in place for
    // correction.
    accept();
}
