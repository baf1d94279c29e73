/*
 * Shows the dialog that adds or edits an operator. Add mode is chosen by an empty code; edit mode
 * loads the stored operator and locks its code. While typing, an event filter drops key presses in
 * the code and password boxes that contain characters those boxes do not allow. On Save, the boxes
 * are collected into Operators::Input, checked by Operators::validate, which also names the box to
 * focus on a problem, and then passed to Operators::add or Operators::update. saved() and
 * isReady() report the outcome to the caller.
 */
#include "tfrmedituser.h"

#include "appsettings.h"
#include "columnlimit.h"
#include "login.h"
#include "lterror.h"
#include "operators.h"
#include "tdm.h"
#include "userdialogs.h"
#include "usermanager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ASCII letters and digits only. The < 128 test shuts out non-Latin letters, such as CJK
// characters, that isLetterOrNumber alone would accept.
bool codeChar(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Password characters are the code characters plus "!", ".", "_" and "~".
bool passwordChar(QChar c)
{
    return codeChar(c) || QStringLiteral("!._~").contains(c);
}

// A box with a fixed maximum length, for values that are not limited by a ZlUserInfo column.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// A box stored as typed, as wide as its column.
QLineEdit *columnEdit(QWidget *parent, const char *name, const char *column)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    limitToColumn(e, QStringLiteral("ZlUserInfo"), QString::fromLatin1(column));
    return e;
}

} // namespace

TfrmEditUser::TfrmEditUser(Tdm &dm, const QString &code, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_addMode(code.trimmed().isEmpty())
{
    setObjectName(QStringLiteral("frmEditUser"));
    setWindowTitle(m_addMode ? QStringLiteral("新增用户") : QStringLiteral("修改用户"));
    edtCode = columnEdit(this, "edtCode", "UserCode");
    edtName = columnEdit(this, "edtName", "UserName");
    // Both password boxes are capped at 20 characters.
    edtPass = lineEdit(this, "edtPass", 20);
    edtPass2 = lineEdit(this, "edtPass2", 20);
    edtPass->setEchoMode(QLineEdit::Password);
    edtPass2->setEchoMode(QLineEdit::Password);
    edtNote = columnEdit(this, "edtNote", "UserNote");
    edtDaan = lineEdit(this, "edtDaan", 255);
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems({ QStringLiteral("使用"), QStringLiteral("停用") });
    cbbWenTi = new QComboBox(this);
    cbbWenTi->setObjectName(QStringLiteral("cbbWenTi"));
    cbbWenTi->addItems(Login::hintQuestions());
    // No question is selected at first, so currentText() stays empty until the operator picks one.
    cbbWenTi->setCurrentIndex(-1);
    // Only these three boxes are filtered; the name, note and answer take any characters.
    for (QLineEdit *e : { edtCode, edtPass, edtPass2 })
        e->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户编码 "), edtCode);
    form->addRow(QStringLiteral("登陆名称 "), edtName);
    form->addRow(QStringLiteral("登陆密码 "), edtPass);
    form->addRow(QStringLiteral("确认密码 "), edtPass2);
    form->addRow(QStringLiteral("使用状态 "), cbbState);
    form->addRow(QStringLiteral("用户描述 "), edtNote);
    form->addRow(QStringLiteral("提示问题 "), cbbWenTi);
    form->addRow(QStringLiteral("问题答案"), edtDaan);
    auto *hint = new QLabel(QStringLiteral("提示：提示问题、问题答案用于找回密码"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(hint);
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TfrmEditUser::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // In add mode every box starts empty and m_ready stays true.
    if (m_addMode)
        return;
    try {
        const std::optional<UserManager::StoredOperator> stored = UserManager::load(m_dm, code);
        // When the operator is not found, m_ready is false and the dialog has already warned; the
        // caller is expected to test isReady() before exec().
        if (!stored) {
            m_ready = false;
            ShowWarning(QStringLiteral("没有此用户信息。"));
            return;
        }
        edtCode->setText(stored->code);
        // The code identifies the record being updated, so it cannot be edited.
        edtCode->setReadOnly(true);
        edtName->setText(stored->name);
        // Index 0 is "使用" and index 1 is "停用", matching the order of addItems above.
        cbbState->setCurrentIndex(stored->inUse ? 0 : 1);
        edtNote->setText(stored->note);
    } catch (const LtError &e) {
        m_ready = false;
        ShowError(e.message());
    }
}

bool TfrmEditUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString text = k->text();
        // Control keys (Backspace, Tab, Enter, arrows) carry no printable text.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const bool code = watched == edtCode;
            for (QChar c : text) {
                if (code ? !codeChar(c) : !passwordChar(c)) {
                    ShowWarning(code ? QStringLiteral("非法的用户编号。") : QStringLiteral("非法的密码字符。"));
                    // Returning true consumes the key, so the character never reaches the box.
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditUser::btnSaveClick()
{
    // The state and the question are passed as their displayed texts, not as indexes.
    const Operators::Input in { edtCode->text(), edtName->text(), edtPass->text(), edtPass2->text(),
        cbbState->currentText(), edtNote->text(), cbbWenTi->currentText(), edtDaan->text() };
    try {
        const Login::Outcome check = Operators::validate(m_dm, in, m_addMode);
        if (!check.ok) {
            ShowWarning(check.message);
            switch (check.focus) {
            case Login::Field::Code:
                edtCode->setFocus();
                break;
            case Login::Field::Name:
                edtName->setFocus();
                break;
            case Login::Field::Password:
                edtPass->setFocus();
                break;
            case Login::Field::Question:
                cbbWenTi->setFocus();
                // The list is opened as well, so the operator sees the questions to choose from.
                cbbWenTi->showPopup();
                break;
            case Login::Field::Answer:
                edtDaan->setFocus();
                break;
            default:
                break;
            }
            return;
        }
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    if (m_addMode) {
        try {
            // The exception's own message is dropped in favour of a fixed message asking the
            // operator to retry.
            Operators::add(m_dm, in);
        } catch (const LtError &) {
            ShowError(QStringLiteral("添加用户失败，请关闭该窗口重试。"));
            return;
        }
        ShowInfo(QStringLiteral("添加用户成功，请返回用户帐户管理界面赋予该用户权限。"));
    } else {
        try {
            Operators::update(m_dm, in);
        } catch (const LtError &) {
            ShowError(QStringLiteral("修改用户失败，请关闭该窗口重试"));
            return;
        }
        ShowInfo(QStringLiteral("修改用户成功，请您记住该用户的新信息。"));
        // The operator's own name shows in the status bar until he logs in again.
        if (in.code.trimmed() == CurrentUser().code)
            CurrentUser().name = in.name.trimmed();
    }
    // Set before accept(), so a caller reading saved() after exec() returns sees the save.
    m_saved = true;
    accept();
}
