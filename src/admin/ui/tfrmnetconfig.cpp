/*
 * Edits the server connection stored in SysSet.ini: local or remote login, address, port, and
 * database user and password. The dialog is filled from NetConfig::read at start. Test and Save
 * first run NetConfig::check and focus the box it names. Test blocks with a wait cursor while it
 * connects to the server catalogue and keeps the answer in m_lastAnswer. Save writes with
 * NetConfig::save. When the dialog was built from a Tdm, Save also asks NetConfig::refusal for the
 * current user first; when it was built from a path alone, m_dm stays null and that check is
 * skipped.
 */
#include "tfrmnetconfig.h"

#include "accountsets.h"
#include "appsettings.h"
#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmNetConfig::TfrmNetConfig(const QString &sysSetPath, QWidget *parent)
    : QDialog(parent)
    , m_path(sysSetPath)
{
    setObjectName(QStringLiteral("frmNetConfig"));
    setWindowTitle(QStringLiteral("服务器配置程序"));

    auto *heading = new QLabel(QStringLiteral("服务器配置信息"), this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto *line = new QLabel(QStringLiteral("客户端登陆到服务器必须要正确配置此信息。"), this);
    line->setObjectName(QStringLiteral("lblNote"));

    auto *server = new QGroupBox(QStringLiteral("登陆服务器"), this);
    server->setObjectName(QStringLiteral("gbServer"));
    btnLocal = new QRadioButton(QStringLiteral("登陆到本机"), server);
    btnLocal->setObjectName(QStringLiteral("btnLocal"));
    btnNet = new QRadioButton(QStringLiteral("登陆到其它服务器"), server);
    btnNet->setObjectName(QStringLiteral("btnNet"));
    edtIP = new QLineEdit(server);
    edtIP->setObjectName(QStringLiteral("edtIP"));
    edtPort = new QLineEdit(server);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    // Accepts up to five digits, and an empty box, while typing; any further range rule is left to
    // NetConfig::check.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    auto *how = new QHBoxLayout;
    how->addWidget(btnLocal);
    how->addWidget(btnNet);
    how->addStretch();
    auto *serverForm = new QFormLayout(server);
    serverForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    serverForm->addRow(QStringLiteral("登陆方式："), how);
    serverForm->addRow(QStringLiteral("服务器名或IP："), edtIP);
    serverForm->addRow(QStringLiteral("服务器端口号："), edtPort);

    auto *database = new QGroupBox(QStringLiteral("登陆数据库"), this);
    database->setObjectName(QStringLiteral("gbDatabase"));
    edtName = new QLineEdit(database);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtPwd = new QLineEdit(database);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    auto *databaseForm = new QFormLayout(database);
    databaseForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    databaseForm->addRow(QStringLiteral("数据库用户名："), edtName);
    databaseForm->addRow(QStringLiteral("用户密码："), edtPwd);

    // Both groups' labels in one column, as wide as the widest of them.
    int labelWidth = 0;
    // Both forms are measured first and their labels widened afterwards, so that the two groups
    // line up in one label column.
    for (QFormLayout *form : { serverForm, databaseForm })
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole))
                labelWidth = qMax(labelWidth, item->widget()->sizeHint().width());
    for (QFormLayout *form : { serverForm, databaseForm })
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole))
                item->widget()->setMinimumWidth(labelWidth);

    btnTest = new QPushButton(QStringLiteral("测试连接"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnSave = new QPushButton(QStringLiteral("保存(&Y)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *root = new QVBoxLayout(this);
    root->addWidget(heading);
    root->addWidget(line);
    root->addWidget(server);
    root->addWidget(database);
    root->addLayout(buttons);

    const NetConfig::Server stored = NetConfig::read(m_path);
    (stored.local ? btnLocal : btnNet)->setChecked(true);
    edtIP->setText(stored.ip);
    edtPort->setText(stored.port);
    edtName->setText(stored.user);
    edtPwd->setText(stored.password);

    // Only a choice the operator makes changes the server field: the stored
    // address stays as it was read.
    connect(btnLocal, &QRadioButton::clicked, this, [this] { edtIP->setText(NetConfig::LocalServer); });
    connect(btnNet, &QRadioButton::clicked, this, [this] { edtIP->clear(); });
    connect(btnTest, &QPushButton::clicked, this, &TfrmNetConfig::btnTestClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmNetConfig::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The size is fixed at the layout's hint, but never narrower than 420 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

TfrmNetConfig::TfrmNetConfig(Tdm &dm, QWidget *parent)
    : TfrmNetConfig(dm.settings().sysSetPath(), parent)
{
    // Set after delegating to the path constructor; it enables the right check in btnSaveClick.
    m_dm = &dm;
}

NetConfig::Server TfrmNetConfig::values() const
{
    // Built in the order of NetConfig::Server's members: local, ip, port, user, password.
    return { btnLocal->isChecked(), edtIP->text(), edtPort->text(), edtName->text(), edtPwd->text() };
}

bool TfrmNetConfig::checkValues()
{
    const NetConfig::Problem problem = NetConfig::check(values());
    if (problem.message.isEmpty())
        return true;
    ShowWarning(problem.message);
    // Field::None shows the warning but moves the focus nowhere.
    switch (problem.field) {
    case NetConfig::Field::Server:
        edtIP->setFocus();
        break;
    case NetConfig::Field::Port:
        edtPort->setFocus();
        break;
    case NetConfig::Field::User:
        edtName->setFocus();
        break;
    case NetConfig::Field::None:
        break;
    }
    return false;
}

void TfrmNetConfig::btnSaveClick()
{
    // Only the Tdm constructor sets m_dm, so a dialog opened from a path saves without a right
    // check.
    if (m_dm) {
        const QString refusal = NetConfig::refusal(*m_dm, CurrentUser().code);
        if (!refusal.isEmpty()) {
            ShowWarning(refusal);
            return;
        }
    }
    if (!checkValues())
        return;
    try {
        NetConfig::save(m_path, values());
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    ShowInfo(QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"));
    m_saved = true;
    accept();
}

void TfrmNetConfig::btnTestClick()
{
    if (!checkValues())
        return;
    // testConnection runs on this thread, so the wait cursor stays on until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const NetConfig::TestResult result = NetConfig::testConnection(values(), AccountSets::ServerCatalogueName);
    QApplication::restoreOverrideCursor();
    // Kept so that the caller can read how the last test ended.
    m_lastAnswer = result.answer;
    // Only Answer::Ok is shown as information; every other answer is shown as a warning.
    if (result.answer == NetConfig::Answer::Ok)
        ShowInfo(result.message);
    else
        ShowWarning(result.message);
}
