/*
 * The welcome tip dialog shown at start-up. Its two buttons both call remember() and then
 * accept(). remember() writes FirstRun=1 to the SysSet section of the system settings file, but
 * only when "以后不再提示这个窗口" is ticked. The help button also sets m_help. Both buttons end in
 * accept(), so the caller has to ask helpRequested() to tell the two exits apart.
 */
#include "tfrmstarttip.h"

#include "appsettings.h"
#include "inifile.h"
#include "shellwidgets.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmStartTip::TfrmStartTip(const AppSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmStartTip"));
    setWindowTitle(QStringLiteral("提示"));

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("mmTip"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral(
        "您好，欢迎使用翎拓服装进销存软件！\n\n"
        "初次使用前，建议您先点击“帮助说明”阅读系统帮助，了解软件的使用流程："
        "先在【基础资料】中建立商品、仓库、客户供应商和职员档案，再进行采购、销售、库存和财务的日常操作。\n\n"
        "勾选下面的“以后不再提示这个窗口”，以后启动软件时将不再显示本窗口；"
        "不勾选时，下次启动软件还会提示一次。"));
    text->setMinimumHeight(150);
    chkNoShow = new QCheckBox(QStringLiteral("以后不再提示这个窗口"), this);
    chkNoShow->setObjectName(QStringLiteral("chkNoShow"));
    auto *btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    auto *btnHelp = new QPushButton(QStringLiteral("帮助说明(&Y)"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkNoShow);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ShellWidgets::banner(QStringLiteral("欢迎使用"), this));
    layout->addWidget(text);
    layout->addLayout(buttons);
    // The size is fixed at the layout's hint, widened to at least 460 pixels; a height of 0 leaves
    // the hinted height as it is.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    connect(btnClose, &QPushButton::clicked, this, &TfrmStartTip::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmStartTip::btnHelpClick);
}

void TfrmStartTip::remember()
{
    // When the box is unticked nothing is written, so the settings file keeps whatever value it
    // had.
    if (!chkNoShow->isChecked())
        return;
    // The file is opened, changed and saved within this call; a failed save shows its error but
    // the dialog still closes.
    IniFile ini(m_settings.sysSetPath());
    ini.writeInteger(QStringLiteral("SysSet"), QStringLiteral("FirstRun"), 1);
    QString error;
    if (!ini.save(&error))
        ShowError(error);
}

void TfrmStartTip::btnCloseClick()
{
    remember();
    accept();
}

void TfrmStartTip::btnHelpClick()
{
    remember();
    // Set after remember(), so the choice is saved the same way whichever button was used.
    m_help = true;
    accept();
}
