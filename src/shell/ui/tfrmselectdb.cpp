/*
 * Account-set picker shown before login, with TfrmAddDB for creating a set. loadList fills the
 * grid from AccountSets::listCatalogue and selects the first row. Each button passes the row count
 * and the selected name to an AccountSets call, which returns an Answer. showAnswer turns that
 * Answer into a message box, and a Done Answer shows nothing. btnInClick stores the chosen name in
 * AppSettings::currentDBName and sets CanLogin before accepting. btnCloseClick clears CanLogin and
 * rejects, so the caller can read the choice from CanLogin.
 */
#include "tfrmselectdb.h"

#include "accountsets.h"
#include "appsettings.h"
#include "lterror.h"
#include "shellwidgets.h"
#include "userdialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Done produces no message; callers read it as success and show nothing.
void showAnswer(const AccountSets::Answer &a)
{
    switch (a.kind) {
    case AccountSets::Answer::Info: ShowInfo(a.message); break;
    case AccountSets::Answer::Warning: ShowWarning(a.message); break;
    case AccountSets::Answer::Error: ShowError(a.message); break;
    case AccountSets::Answer::Done: break;
    }
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmSelectDB::TfrmSelectDB(AppSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_s(settings)
{
    setObjectName(QStringLiteral("frmSelectDB"));
    setWindowTitle(QStringLiteral("账套文件管理"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    // Starts with no rows; column 0 holds the set name, which selectedName reads back.
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("账套名称"), QStringLiteral("建日时间"), QStringLiteral("账套说明")});
    // Read-only, whole-row, single selection, so currentRow names exactly one set or none.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setWordWrap(false);
    DBGrid1->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #f4f5fc; color: black; }"));
    btnIn = button(QStringLiteral("登陆当前账套"), "btnIn", this);
    btnIn->setDefault(true);
    btnIn->setStyleSheet(QStringLiteral("color: red;"));
    btnNew = button(QStringLiteral("建立新的账套"), "btnNew", this);
    btnDel = button(QStringLiteral("删除选中账套"), "btnDel", this);
    btnMod = button(QStringLiteral("修改账套密码"), "btnMod", this);
    btnClose = button(QStringLiteral("退出系统"), "btnClose", this);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnIn, btnNew, btnDel, btnMod, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ShellWidgets::banner(QStringLiteral("账套文件管理"), this));
    auto *inner = new QWidget(this);
    inner->setLayout(body);
    layout->addWidget(inner);
    resize(600, 360);

    connect(btnIn, &QPushButton::clicked, this, &TfrmSelectDB::btnInClick);
    // A double-click on any cell acts like the login button; the row and column arguments are
    // dropped because the slot takes none.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TfrmSelectDB::btnInClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmSelectDB::btnNewClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmSelectDB::btnDelClick);
    connect(btnMod, &QPushButton::clicked, this, &TfrmSelectDB::btnModClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSelectDB::btnCloseClick);

    // The network edition only chooses: its sets are made on the server.
    if (m_s.dbType == 929)
        for (QPushButton *b : {btnNew, btnDel, btnMod, btnClose})
            b->hide();
    // The list loads last, after the buttons exist and are connected.
    loadList();
}

void TfrmSelectDB::loadList()
{
    // Rows are cleared first, so a failed read leaves an empty grid rather than stale rows.
    DBGrid1->setRowCount(0);
    QList<AccountSets::CatalogueRow> rows;
    try {
        rows = AccountSets::listCatalogue(m_s);
        // Set only after a successful read and never cleared. If the first read fails, the failure
        // shows as a warning and isReady() stays false. Once a read has succeeded, any later
        // failure shows as an error with a prefix.
        m_ready = true;
    } catch (const LtError &e) {
        if (m_ready)
            ShowError(QStringLiteral("读取账套管理文件失败。") + e.message());
        else
            ShowWarning(e.message());
        return;
    }
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(rows[i].name));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(rows[i].created));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(rows[i].note));
    }
    DBGrid1->setColumnWidth(0, 80);
    DBGrid1->setColumnWidth(1, 150); // wide enough for "yyyy-MM-dd hh:mm:ss" in this font
    DBGrid1->setColumnWidth(2, 240);
    // Selecting the first row lets the login button work without a click first.
    if (!rows.isEmpty())
        DBGrid1->selectRow(0);
}

QString TfrmSelectDB::selectedName() const
{
    // With no current row, currentRow is -1, item returns null, and the name is empty.
    const QTableWidgetItem *item = DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->text().trimmed() : QString();
}

void TfrmSelectDB::btnInClick()
{
    // checkChoice gets the row count and the name, so it can answer with its own message for an
    // empty list or no selection.
    const AccountSets::Answer a = AccountSets::checkChoice(m_s, DBGrid1->rowCount(), selectedName());
    if (a.kind != AccountSets::Answer::Done) {
        showAnswer(a);
        return;
    }
    // Only a Done answer reaches here.
    m_s.currentDBName = selectedName();
    CanLogin = true;
    accept();
}

void TfrmSelectDB::btnNewClick()
{
    // Modal; the list is reloaded afterwards whatever the dialog's result, so a new set appears.
    TfrmAddDB dialog(m_s, this);
    dialog.exec();
    loadList();
}

void TfrmSelectDB::btnDelClick()
{
    const QString name = selectedName();
    // Confirmation is asked only when a set is selected; answering no stops before any password
    // prompt.
    if (DBGrid1->rowCount() > 0 && !name.isEmpty()
        && !AskYesNo(QStringLiteral("是否真的要删除当前选中的账套文件：[ ") + name + QStringLiteral(" ]")))
        return;
    QString password;
    // A cancelled prompt gives an empty password through value_or. With no selection, no prompt
    // runs and deleteSet receives an empty name and password to report on.
    if (DBGrid1->rowCount() > 0 && !name.isEmpty())
        password = userDialogs()
                       .inputText(QStringLiteral("账套密码"), QStringLiteral("输入账套密码:(默认为 %1)").arg(m_s.defaultDBPassword),
                                  QString(), true)
                       .value_or(QString());
    // The list reloads even when the delete was refused.
    showAnswer(AccountSets::deleteSet(m_s, DBGrid1->rowCount(), name, password));
    loadList();
}

void TfrmSelectDB::btnModClick()
{
    const QString name = selectedName();
    QStringList typed;
    // Three prompts in a fixed order: old, new, repeat. A cancelled prompt adds an empty string,
    // so typed always holds three entries here.
    if (DBGrid1->rowCount() > 0 && !name.isEmpty()) {
        for (const QString &prompt : {QStringLiteral("请输入旧密码：(默认为 %1)").arg(m_s.defaultDBPassword),
                                      QStringLiteral("请输入新密码："), QStringLiteral("请再次输入新密码：")})
            typed << userDialogs().inputText(QStringLiteral("账套密码"), prompt, QString(), true).value_or(QString());
    }
    // With no selection, typed is empty and value(i) gives empty strings, leaving
    // changeSetPassword to report the missing choice.
    showAnswer(AccountSets::changeSetPassword(m_s, DBGrid1->rowCount(), name, typed.value(0), typed.value(1), typed.value(2)));
}

void TfrmSelectDB::btnCloseClick()
{
    CanLogin = false;
    reject();
}

TfrmAddDB::TfrmAddDB(AppSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_s(settings)
{
    setObjectName(QStringLiteral("frmAddDB"));
    setWindowTitle(QStringLiteral("新建账套"));
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtPWD = ShellWidgets::passwordEdit(QStringLiteral("edtPWD"), this);
    mmNote = new QPlainTextEdit(this);
    mmNote->setObjectName(QStringLiteral("mmNote"));
    // Tab moves focus out of the note instead of inserting a tab character.
    mmNote->setTabChangesFocus(true);
    auto *pwdRow = new QHBoxLayout;
    pwdRow->addWidget(edtPWD);
    pwdRow->addWidget(new QLabel(QStringLiteral("(默认密码：%1)").arg(m_s.defaultDBPassword), this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("账套名称："), edtName);
    form->addRow(QStringLiteral("账套密码："), pwdRow);
    form->addRow(QStringLiteral("账套说明："), mmNote);
    auto *btnOK = button(QStringLiteral("确定(&Y)"), "btnOK", this);
    auto *btnCancel = button(QStringLiteral("取消(&C)"), "btnCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Enter moves from name to password and from password to the note; qOverload picks the
    // setFocus overload that takes no argument.
    connect(edtName, &QLineEdit::returnPressed, edtPWD, qOverload<>(&QWidget::setFocus));
    connect(edtPWD, &QLineEdit::returnPressed, mmNote, qOverload<>(&QWidget::setFocus));
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddDB::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAddDB::btnOKClick()
{
    // addSet validates and creates the set; the dialog then decides from the Answer kind whether
    // to stay open.
    const AccountSets::Answer a = AccountSets::addSet(m_s, edtName->text(), edtPWD->text(), mmNote->toPlainText());
    showAnswer(a);
    // A refused name keeps the dialog open; any attempt at copying closes it.
    if (a.kind == AccountSets::Answer::Warning) {
        edtName->setFocus();
        // Selecting the name lets the operator type over the refused one directly.
        edtName->selectAll();
        return;
    }
    // An Info, Error or Done answer closes the dialog; the caller reloads the list.
    accept();
}
