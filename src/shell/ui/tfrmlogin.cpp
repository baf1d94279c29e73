/*
 * Login dialog: the operator is chosen by name from a list, while a hidden code field carries the
 * matching code; code, name and password go to Login::login. showEvent centres the dialog, loads
 * the names and prefills the last user or admin. edtCodeExit and cbbNameSelect keep code and name
 * in step through Login::byCode and Login::byName. A successful login sets CanLogin and accepts
 * the dialog; the exit button clears it and rejects.
 */
#include "tfrmlogin.h"

#include "appsettings.h"
#include "login.h"
#include "shellwidgets.h"
#include "tdm.h"
#include "tfrmgetpassword.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TfrmLogin::TfrmLogin(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *Label1 = new QLabel(QStringLiteral("操作员"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *names = new RefreshingComboBox(this);
    cbbName = names;
    cbbName->setObjectName(QStringLiteral("cbbName"));
    cbbName->setToolTip(QStringLiteral("请选择您的用户名称"));
    // Not editable: names come only from the list, which the event filter opens on any typed key.
    cbbName->setEditable(false);
    cbbName->setMinimumWidth(200);
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // Hidden: it only carries the selected operator's code between the lookups and Login::login.
    edtCode->setMaxLength(20);
    edtCode->setToolTip(QStringLiteral("请输入您的用户编码"));
    edtCode->hide();
    auto *passwordLabel = new QLabel(QStringLiteral("密    码"), this);
    edtPassWord = ShellWidgets::passwordEdit(QStringLiteral("edtPassWord"), this);
    edtPassWord->setToolTip(QStringLiteral("请正确键入您的验证密码"));
    passwordLabel->setBuddy(edtPassWord);
    btnLogin = new QPushButton(QStringLiteral("登陆(&L)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto *link = new ClickLabel(QStringLiteral("<u>找回密码</u>"), this);
    Label3 = link;
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label3->setCursor(Qt::PointingHandCursor);
    auto *Label2 = new QLabel(QStringLiteral("友情提示：默认密码为空，直接点击登陆即可！"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: red;"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 12);
    grid->addWidget(ShellWidgets::banner(QStringLiteral("服装仓库进销存软件 · 系统登陆"), this), 0, 0, 1, 4);
    grid->setColumnMinimumWidth(0, 40);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(cbbName, 1, 2);
    grid->addWidget(Label3, 1, 3);
    grid->addWidget(passwordLabel, 2, 1);
    grid->addWidget(edtPassWord, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 3, 1, 1, 2);
    grid->addWidget(Label2, 4, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(12);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLogin::btnExitClick);
    connect(link, &ClickLabel::clicked, this, &TfrmLogin::Label3Click);
    // The name list is reloaded each time the box signals aboutToShowPopup, so the popup reflects
    // the current operator list.
    connect(names, &RefreshingComboBox::aboutToShowPopup, this, &TfrmLogin::fillNames);
    connect(cbbName, &QComboBox::activated, this, &TfrmLogin::cbbNameSelect);
    connect(edtCode, &QLineEdit::editingFinished, this, &TfrmLogin::edtCodeExit);
    // Routes the name box's key presses through eventFilter.
    cbbName->installEventFilter(this);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the primary screen's available area; without a screen the position is left alone.
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const AppSettings &s = m_dm.settings();
    fillNames();
    // With ifLogin equal to 1 the last user's trimmed code is prefilled; any other value, e.g. 0,
    // puts "admin" in the code field.
    edtCode->setText(s.ifLogin == 1 ? s.lastLoginUser.trimmed() : QStringLiteral("admin"));
    // The index is reset first, so a code that matches no operator leaves no name selected.
    cbbName->setCurrentIndex(-1);
    // Resolves the prefilled code to its name in the list.
    edtCodeExit();
    edtPassWord->setFocus();
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // The name cannot be typed: any key opens the list.
    if (watched == cbbName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab, Backtab, Return, Enter and Escape keep their usual roles of moving focus, pressing
        // the default button and closing.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter
            && key != Qt::Key_Escape) {
            cbbName->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::fillNames()
{
    // The selection is restored by text after the reload; if that name is no longer listed,
    // findText gives -1 and the box is left empty.
    const QString current = cbbName->currentText();
    cbbName->clear();
    cbbName->addItems(Login::operatorNames(m_dm));
    cbbName->setCurrentIndex(cbbName->findText(current));
}

void TfrmLogin::edtCodeExit()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An unknown code leaves both fields unchanged; a match rewrites the code as stored and
    // selects its name.
    if (const auto op = Login::byCode(m_dm, edtCode->text())) {
        edtCode->setText(op->code);
        cbbName->setCurrentIndex(cbbName->findText(op->name));
    }
    QApplication::restoreOverrideCursor();
}

void TfrmLogin::cbbNameSelect()
{
    // Only a name that resolves to an operator updates the code, and focus then moves to the
    // password.
    if (const auto op = Login::byName(m_dm, cbbName->currentText())) {
        edtCode->setText(op->code);
        edtPassWord->setFocus();
    }
}

void TfrmLogin::btnLoginClick()
{
    // The selected name is passed along with the code, and Login::login returns the failing field
    // in o.focus.
    const Login::Outcome o = Login::login(m_dm, edtCode->text(), cbbName->currentText(), edtPassWord->text());
    // The password is cleared after every attempt, successful or not.
    edtPassWord->clear();
    if (!o.ok) {
        ShellWidgets::warn(Login::FailureCaption, o.message);
        // Code and Name failures both focus the name box, because the code field is never shown.
        if (o.focus == Login::Field::Code || o.focus == Login::Field::Name)
            cbbName->setFocus();
        else
            edtPassWord->setFocus();
        return;
    }
    // Set before accept(), so the caller reads true once exec() returns.
    CanLogin = true;
    accept();
}

void TfrmLogin::btnExitClick()
{
    CanLogin = false;
    reject();
}

void TfrmLogin::Label3Click()
{
    // Modal and destroyed on return; nothing from it is copied back into this dialog's fields.
    TfrmGetPassWord dialog(m_dm, this);
    dialog.exec();
}
