/*
 * A dialog that lets the current operator replace their login hint question and its answer. The
 * constructor builds the form, fills in the operator's code and name, and tries to fill in the
 * stored question, ignoring an LtError there. btnOKClick hands every field to Login::changeHint.
 * An LtError from that call is shown as an error. A refused outcome is shown as a warning and
 * keeps the dialog open. Only an accepted outcome shows its message and closes the dialog with
 * accept().
 */
#include "tfrmmodwenti.h"

#include "appsettings.h"
#include "common.h"
#include "login.h"
#include "lterror.h"
#include "shellwidgets.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The ten questions to choose from; any other question can be typed.
QComboBox *questionList(const QString &objectName, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    // Editable so a question outside the list can be typed; NoInsert keeps typed text out of the
    // list, so both boxes keep offering only the stock questions.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(Login::hintQuestions());
    // Index -1 starts the box blank instead of on the first question, so no question is sent
    // unless it was picked or typed.
    c->setCurrentIndex(-1);
    c->setMinimumWidth(240);
    return c;
}

} // namespace

TfrmModWenTi::TfrmModWenTi(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmModWenTi"));
    setWindowTitle(QStringLiteral("修改当前操作员的密码提示问题"));

    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // Read-only because btnOKClick reads the operator code back out of this text.
    edtCode->setReadOnly(true);
    edtPassword = ShellWidgets::passwordEdit(QStringLiteral("edtPassword"), this);
    cbbOldWenTi = questionList(QStringLiteral("cbbOldWenTi"), this);
    edtOldDaan = new QLineEdit(this);
    edtOldDaan->setObjectName(QStringLiteral("edtOldDaan"));
    cbbNewWenTi = questionList(QStringLiteral("cbbNewWenTi"), this);
    edtNewDaan = new QLineEdit(this);
    edtNewDaan->setObjectName(QStringLiteral("edtNewDaan"));
    auto *btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), edtCode);
    form->addRow(QStringLiteral("登陆密码"), edtPassword);
    form->addRow(QStringLiteral("原提示问题"), cbbOldWenTi);
    form->addRow(QStringLiteral("原问题答案"), edtOldDaan);
    form->addRow(QStringLiteral("新提示问题"), cbbNewWenTi);
    form->addRow(QStringLiteral("新问题答案"), edtNewDaan);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmModWenTi::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const CurrentUserInfo &user = CurrentUser();
    if (user.isValid()) {
        // The text is code, then ")", then name, e.g. "001)Admin". btnOKClick passes it through
        // LeftOfSep at ")" to get the code again, so this format and the one there must stay in
        // step.
        edtCode->setText(user.code + QStringLiteral(")") + user.name);
        try {
            cbbOldWenTi->setEditText(Login::storedQuestion(m_dm, user.code));
        } catch (const LtError &) {
            // Without the stored question the operator types it himself.
        }
    }
    // The operator field is filled and read-only, so typing starts at the password.
    edtPassword->setFocus();
}

void TfrmModWenTi::btnOKClick()
{
    Login::Outcome o;
    try {
        o = Login::changeHint(m_dm, LeftOfSep(edtCode->text(), QStringLiteral(")")), edtPassword->text(),
                              cbbOldWenTi->currentText(), edtOldDaan->text(), cbbNewWenTi->currentText(),
                              edtNewDaan->text());
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    // A refused change returns without closing, so the operator can correct the fields and try
    // again.
    if (!o.ok) {
        ShowWarning(o.message);
        return;
    }
    ShowInfo(o.message);
    accept();
}
