/*
 * Modal lock box. It ends through accept() only after the current operator's password matches, or
 * through done(ExitProgram) after the operator confirms leaving. reject() and closeEvent are
 * overridden to show a warning instead, so Esc and the window's close button keep the box open.
 * The caller tells the two outcomes apart by the exec() result.
 */
#include "tfrmlocksys.h"

#include "appsettings.h"
#include "login.h"
#include "lterror.h"
#include "shellwidgets.h"
#include "userdialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmLockSys::TfrmLockSys(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmLockSys"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("系统已锁定，请输入密码："), this);
    // The password is masked although it was shown as typed: someone may be watching.
    edtPWD = ShellWidgets::passwordEdit(QStringLiteral("edtPWD"), this);
    label->setBuddy(edtPWD);
    auto *btnOK = new QPushButton(QStringLiteral("解锁"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *btnExit = new QPushButton(QStringLiteral("退出系统"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ShellWidgets::banner(QStringLiteral("系统已锁定"), this));
    layout->addWidget(label);
    layout->addWidget(edtPWD);
    layout->addLayout(buttons);
    // The size is fixed at the layout's hint, widened to at least 360 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connect(btnOK, &QPushButton::clicked, this, &TfrmLockSys::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLockSys::btnExitClick);
    edtPWD->setFocus();
}

void TfrmLockSys::btnOKClick()
{
    bool matches = false;
    try {
        // If the check throws an LtError, the box stays locked and shows the message.
        matches = Login::passwordMatches(m_dm, CurrentUser().code, edtPWD->text());
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    if (matches) {
        accept();
        return;
    }
    ShowWarning(QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！"));
    // The wrong password is selected, so the next attempt overwrites it.
    edtPWD->selectAll();
    edtPWD->setFocus();
}

void TfrmLockSys::btnExitClick()
{
    // done(ExitProgram), which is 2, is used because reject() is overridden and would only warn; a
    // No answer leaves the box locked.
    if (AskYesNo(QStringLiteral("退出系统吗？")))
        done(ExitProgram);
}

void TfrmLockSys::reject()
{
    ShowWarning(QStringLiteral("请输入正确的密码解锁。"));
}

void TfrmLockSys::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open.
    event->ignore();
    ShowWarning(QStringLiteral("请输入正确的密码解锁。"));
}
