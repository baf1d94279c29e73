/*
 * Password recovery dialog: the operator gives a code, the stored hint question for that code is
 * filled in, and the answer and a twice-typed new password go to Login::recoverPassword. Several
 * combo box signals all lead to edtUserCodeExit. It uses m_questionOf to refill the question only
 * when the code has changed. Login reports a failed check as an Outcome that names the field to
 * focus. An LtError is shown as an error, and the fields are left as they were.
 */
#include "tfrmgetpassword.h"

#include "login.h"
#include "lterror.h"
#include "shellwidgets.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmGetPassWord::TfrmGetPassWord(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmGetPassWord"));
    setWindowTitle(QStringLiteral("找回密码"));
    // Helper for the plain text fields; each gets an object name, so it can be looked up by
    // objectName like the other widgets.
    auto named = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // The code may be typed or picked from the operators' codes.
    edtUserCode = new QComboBox(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtUserCode->setEditable(true);
    // NoInsert keeps a typed code out of the list, so the items stay exactly what
    // Login::operatorCodes returned.
    edtUserCode->setInsertPolicy(QComboBox::NoInsert);
    try {
        edtUserCode->addItems(Login::operatorCodes(m_dm));
    } catch (const LtError &) {
        // Without the list the code is typed, as it always was.
    }
    // Index -1 leaves the box empty at the start, so no operator's question shows until a code is
    // picked or typed.
    edtUserCode->setCurrentIndex(-1);
    edtWen = named("edtWen");
    edtTi = named("edtTi");
    edtNewPWD = ShellWidgets::passwordEdit(QStringLiteral("edtNewPWD"), this);
    edtNewPWD2 = ShellWidgets::passwordEdit(QStringLiteral("edtNewPWD2"), this);
    auto *btnOK = new QPushButton(QStringLiteral("提交(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户编码"), edtUserCode);
    form->addRow(QStringLiteral("密码提示问题"), edtWen);
    form->addRow(QStringLiteral("密码提示答案"), edtTi);
    form->addRow(QStringLiteral("新密码"), edtNewPWD);
    form->addRow(QStringLiteral("确认新密码"), edtNewPWD2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // editingFinished, currentIndexChanged and activated all reach edtUserCodeExit. Repeated calls
    // for the same code return at once, so one change that fires several signals costs one lookup.
    connect(edtUserCode->lineEdit(), &QLineEdit::editingFinished, this, &TfrmGetPassWord::edtUserCodeExit);
    // Return in the code box skips the question, which is filled in from the code, and goes to the
    // answer.
    connect(edtUserCode->lineEdit(), &QLineEdit::returnPressed, edtTi, qOverload<>(&QWidget::setFocus));
    connect(edtUserCode, &QComboBox::currentIndexChanged, this, &TfrmGetPassWord::edtUserCodeExit);
    connect(edtUserCode, &QComboBox::activated, this, &TfrmGetPassWord::edtUserCodeExit);
    connect(edtNewPWD2, &QLineEdit::returnPressed, this, &TfrmGetPassWord::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmGetPassWord::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGetPassWord::edtUserCodeExit()
{
    const QString code = edtUserCode->currentText().trimmed();
    // Leaving the box without changing the code keeps what was typed as the question.
    if (code == m_questionOf)
        return;
    // Recorded before the lookup, so a lookup that throws for this code is not retried until the
    // code changes.
    m_questionOf = code;
    // An emptied code clears the question instead of querying for an empty code.
    if (code.isEmpty()) {
        edtWen->clear();
        return;
    }
    try {
        edtWen->setText(Login::storedQuestion(m_dm, code));
    } catch (const LtError &e) {
        edtWen->clear();
        ShowError(e.message());
    }
}

void TfrmGetPassWord::btnOKClick()
{
    Login::Outcome o;
    try {
        // The code text is passed untrimmed, and validation is left to Login::recoverPassword,
        // which reports the field to fix in o.focus.
        o = Login::recoverPassword(m_dm, edtUserCode->currentText(), edtWen->text(), edtTi->text(), edtNewPWD->text(),
                                   edtNewPWD2->text());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("找回失败：") + e.message());
        return;
    }
    if (!o.ok) {
        ShowWarning(o.message);
        switch (o.focus) {
        case Login::Field::Code: edtUserCode->setFocus(); break;
        case Login::Field::Question: edtWen->setFocus(); break;
        case Login::Field::Answer: edtTi->setFocus(); break;
        // The confirmation's text is selected, so the next typing replaces it.
        case Login::Field::NewPassword2: edtNewPWD2->setFocus(); edtNewPWD2->selectAll(); break;
        // Any other field value, such as the first new password, shows the warning without moving
        // focus.
        default: break;
        }
        return;
    }
    // On success the answer and both passwords are cleared while the code and question stay; the
    // dialog stays open.
    edtTi->clear();
    edtNewPWD->clear();
    edtNewPWD2->clear();
    ShowInfo(o.message);
}
