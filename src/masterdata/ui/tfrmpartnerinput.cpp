/*
 * Builds the shared editor for a partner record: the constructor swaps the base form's one-column
 * code row for a four-column grid that a concrete editor fills through place, newEdit and newList.
 * AddRecord, EditRecord and ViewRecord set up the fields and then show the dialog modally. Saving
 * goes through store, which inserts or updates through Partners, adds the code to m_stored and
 * runs afterSave. m_code holds the stored code being edited; it is empty while adding and is
 * replaced when btn1Click renames the record.
 */
#include "tfrmpartnerinput.h"
#include "pinyincodes.h"

#include "classtree.h"
#include "columnlimit.h"
#include "lterror.h"
#include "schema.h"
#include "tdm.h"
#include "tfrmclassselect.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// An edit with its small button at the right, as one field of the grid.
QWidget *withButton(QWidget *parent, QLineEdit *edit, QToolButton *button)
{
    // The edit takes all spare width (stretch 1), and the button keeps its own size at the right.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    edit->setParent(box);
    button->setParent(box);
    return box;
}

QToolButton *smallButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    // With no focus, Tab moves from field to field and skips the button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TfrmPartnerInput::TfrmPartnerInput(Tdm &dm, const PartnerTable &table, const QString &formName, QWidget *parent)
    : TfrmBaseBaseInfoInput(parent)
    , m_dm(dm)
    , m_table(table)
{
    setObjectName(formName);

    // Two label-and-field pairs a row: the base's one-column code row moves into the grid.
    const QFormLayout::TakeRowResult codeRow = m_fields->takeRow(edtCode);
    if (codeRow.labelItem) {
        // The label widget and its layout item are both freed. Deleting the field item frees only
        // the layout item, not edtCode.
        delete codeRow.labelItem->widget();
        delete codeRow.labelItem;
    }
    delete codeRow.fieldItem;
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlFields"));
    m_grid = new QGridLayout(area);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    // Grid columns 0 and 2 hold the labels and 1 and 3 the fields, so only the field columns grow
    // when the window widens.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    m_fields->addRow(area);

    // The code edit accepts no more characters than the code column of the table can store.
    limitToColumn(edtCode, table.table, table.codeField);
    btn1 = smallButton(this, QStringLiteral("btn1"));
    btn1->setToolTip(QStringLiteral("修改编码"));
    // btn1 renames a stored code, so it stays hidden until EditRecord shows it.
    btn1->hide();
    edtName = newEdit(QStringLiteral("edtName"), table.nameField);
    edtIMCode = newEdit(QStringLiteral("edtIMCode"), QStringLiteral("IMCode"));
    edtIMCode->setReadOnly(true);
    // Click focus keeps the read-only initials out of the Tab order while still letting them be
    // selected and copied.
    edtIMCode->setFocusPolicy(Qt::ClickFocus);
    // No column is given, so the class text has no length limit; it is set only from the class
    // chooser or from loadClass.
    edtClass = newEdit(QStringLiteral("edtClass"), QString());
    edtClass->setReadOnly(true);
    btnClass = smallButton(this, QStringLiteral("btnClass"));
    btnClass->setToolTip(QStringLiteral("选择分类"));

    connect(edtName, &QLineEdit::textChanged, this, &TfrmPartnerInput::edtNameChange);
    connect(btnClass, &QToolButton::clicked, this, &TfrmPartnerInput::edtClassRightButtonClick);
    connect(btn1, &QToolButton::clicked, this, &TfrmPartnerInput::btn1Click);
    bindPicker(edtClass, btnClass);
}

void TfrmPartnerInput::place(int row, int column, QWidget *field, const QString &caption, int span)
{
    QWidget *named = field;
    // The code and class edits are placed together with their buttons. The label's buddy stays the
    // edit itself, held in named.
    if (field == edtCode)
        field = withButton(field->parentWidget(), edtCode, btn1);
    else if (field == edtClass)
        field = withButton(field->parentWidget(), edtClass, btnClass);
    auto *label = new QLabel(caption, this);
    label->setObjectName(named->objectName() + QStringLiteral("Label"));
    label->setBuddy(named);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (named == edtCode) {
        // The one field that must always be filled in.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(pal);
    }
    // Logical column c uses grid columns 2c for the label and 2c+1 for the field. A span of s
    // covers 2s-1 grid columns, e.g. column 0 with span 2 puts the field across grid columns 1 to
    // 3.
    m_grid->addWidget(label, row, column * 2);
    m_grid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
}

QLineEdit *TfrmPartnerInput::newEdit(const QString &name, const QString &column)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumWidth(190);
    // An empty column name leaves the edit without a length limit.
    if (!column.isEmpty())
        limitToColumn(e, m_table.table, column);
    return e;
}

QComboBox *TfrmPartnerInput::newList(const QString &name, const QStringList &items)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    // Routes the list's key presses through eventFilter below.
    c->installEventFilter(this);
    return c;
}

bool TfrmPartnerInput::eventFilter(QObject *watched, QEvent *event)
{
    // The lists offer fixed words: typed letters never pick an item.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched)) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only printable typed text is swallowed. Arrows, Tab and other keys with empty or
        // non-printable text still reach the list.
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return TfrmBaseBaseInfoInput::eventFilter(watched, event);
}

bool TfrmPartnerInput::automatic() const
{
    return Partners::automaticCodes(m_dm.settings(), m_table);
}

QString TfrmPartnerInput::NextAutoCode() const
{
    return automatic() ? Partners::nextCode(m_dm, m_table) : QString();
}

void TfrmPartnerInput::ClearInputs()
{
    TfrmBaseBaseInfoInput::ClearInputs();
    // In view or edit mode, or with manual numbering, the code edit keeps the state the base gives
    // it.
    if (FOpt == TOpType::otAdd && automatic()) {
        // The number is the program's: the operator starts with the name.
        edtCode->setEnabled(false);
        edtName->setFocus();
    }
}

void TfrmPartnerInput::AddRecord()
{
    TfrmBaseBaseInfoInput::AddRecord();
    // While adding there is no stored code yet, and the rename button stays hidden.
    m_code.clear();
    btn1->hide();
    try {
        // An empty result means manual numbering. If taking the number fails, the error is shown
        // but the dialog still opens.
        if (const QString code = NextAutoCode(); !code.isEmpty())
            edtCode->setText(code);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
    showModal();
}

bool TfrmPartnerInput::loadStored(const QString &code)
{
    // m_code is set before loading, so it holds the requested code even when the load fails.
    m_code = code;
    try {
        const QVariantMap row = Partners::load(m_dm, m_table, code, loadedFields());
        // A missing record returns false without a message from this method.
        if (row.isEmpty())
            return false;
        loadRecord(row);
    } catch (const LtError &e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

void TfrmPartnerInput::EditRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::EditRecord(code);
    // When the record cannot be loaded, no dialog is shown.
    if (!loadStored(code))
        return;
    // Focus goes to the name, because the code is changed only through btn1.
    btn1->show();
    edtName->setFocus();
    showModal();
}

void TfrmPartnerInput::ViewRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::ViewRecord(code);
    if (loadStored(code))
        showModal();
}

bool TfrmPartnerInput::checkCode(const QString &blankMessage)
{
    // A code made only of spaces counts as blank.
    if (edtCode->text().trimmed().isEmpty())
        return refuse(edtCode, blankMessage);
    return true;
}

bool TfrmPartnerInput::checkNewCode()
{
    // An automatic code is taken afresh inside the save, so the number shown cannot clash.
    if (FOpt != TOpType::otAdd || automatic())
        return true;
    if (Partners::codeExists(m_dm, m_table, edtCode->text()))
        return refuse(edtCode, m_table.duplicateCode, true);
    return true;
}

int TfrmPartnerInput::classId() const
{
    return ClassTree::classIdOf(edtClass->text());
}

void TfrmPartnerInput::loadClass(const QVariant &classId)
{
    // A null class id clears the field; otherwise the field shows the code and name that the data
    // module returns for that id.
    edtClass->setText(classId.isNull() ? QString() : m_dm.GetZlClassCodeAndName(m_table.classTable, classId.toInt()));
}

bool TfrmPartnerInput::store(bool adding)
{
    try {
        // An edit keeps the loaded code. An insert returns the code actually stored, which for
        // automatic numbering can differ from the number shown in the form.
        QString code = m_code;
        if (adding)
            code = Partners::insert(m_dm, m_table, inputs(true), automatic(), edtCode->text());
        else
            Partners::update(m_dm, m_table, m_code, inputs(false));
        // storedCodes() lets the list page find the row to show after the editor closes.
        m_stored << code;
        afterSave();
        return true;
    } catch (const DuplicateError &e) {
        return refuse(edtCode, e.message(), true);
    } catch (const DbError &e) {
        return storeFailed(e.message());
    }
}

bool TfrmPartnerInput::SaveAddRecord()
{
    return store(true);
}

bool TfrmPartnerInput::SaveEditRecord()
{
    return store(false);
}

void TfrmPartnerInput::edtNameChange(const QString &text)
{
    // The initials are recomputed on every change of the name, including when a record is loaded.
    edtIMCode->setText(PinyinCodes::of(text));
}

void TfrmPartnerInput::edtClassRightButtonClick()
{
    const QString chosen = selectClass(m_dm, m_table.classTable, this);
    if (!chosen.isEmpty())
        edtClass->setText(chosen);
}

void TfrmPartnerInput::btn1Click()
{
    // Renaming applies only to a stored record opened for editing.
    if (FOpt != TOpType::otEdit)
        return;
    const std::optional<QString> answer
        = userDialogs().inputText(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"));
    // A cancelled dialog and a blank answer both end here without a message.
    const QString newCode = answer ? answer->trimmed() : QString();
    if (newCode.isEmpty())
        return;
    const CodeChangeTexts texts = codeChangeTexts();
    // Checks against the stored column width; for example, with a width of 10, a 12-character code
    // is refused with a warning.
    if (const int width = Schema::columnWidth(m_table.table, m_table.codeField); newCode.size() > width) {
        ShowWarning(QStringLiteral("编码最多%1个字符，请输入一个短一些的编码。").arg(width));
        return;
    }
    try {
        if (Partners::codeExists(m_dm, m_table, newCode)) {
            ShowWarning(QStringLiteral("系统已存在该编码，请输入另一个。"));
            return;
        }
        // The confirmation is asked only when the concrete editor's texts ask for it; "No" leaves
        // everything unchanged.
        if (texts.ask
            && !AskYesNo(
                QStringLiteral("将对所有与该资料相关的信息更新，如果使用的是网络版，请其它客户端停止软件的操作\n"
                               "点击“是” 开始执行更新,点击”否“ 取消操作。")))
            return;
        // The record is renamed from m_code, the code it was loaded with, to newCode.
        Partners::changeCode(m_dm, m_table, m_code, newCode);
    } catch (const LtError &e) {
        ShowInfo(QStringLiteral("错误：") + e.message());
        return;
    }
    // These steps run only after a successful rename, so a failure keeps the old code in the field
    // and in m_code.
    m_code = newCode;
    edtCode->setText(newCode);
    m_stored << newCode;
    ShowInfo(texts.done);
    accept();
}
