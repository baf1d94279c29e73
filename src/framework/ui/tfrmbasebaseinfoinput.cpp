/*
 * Runs a modal master-data editor through add, edit and view modes held in FOpt. A concrete editor
 * calls AddRecord, EditRecord or ViewRecord to set the mode and caption, then showModal.
 * btnSaveClick validates and then calls SaveAddRecord or SaveEditRecord according to the mode.
 * After a successful add, btnAddClick resets the form for the next record. refuse and storeFailed
 * let subclasses warn and return false in one call.
 */
#include "tfrmbasebaseinfoinput.h"

#include "lterror.h"
#include "numberedit.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

TfrmBaseBaseInfoInput::TfrmBaseBaseInfoInput(QWidget *parent)
    : TfrmBaseInput(parent)
{
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBaseInfoInput::btnSaveClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmBaseBaseInfoInput::btnAddClick);
}

void TfrmBaseBaseInfoInput::AddRecord()
{
    FOpt = TOpType::otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearInputs();
}

void TfrmBaseBaseInfoInput::EditRecord(const QString &)
{
    FOpt = TOpType::otEdit;
    setWindowTitle(QStringLiteral("修改记录"));
    // The code stays fixed while editing, and no new record can be started from this dialog.
    edtCode->setEnabled(false);
    btnAdd->setEnabled(false);
}

void TfrmBaseBaseInfoInput::ViewRecord(const QString &)
{
    SetViewMode();
    FOpt = TOpType::otView;
    setWindowTitle(QStringLiteral("查看记录"));
}

int TfrmBaseBaseInfoInput::showModal()
{
    // Edit mode has disabled edtCode, so only add mode puts the focus there.
    if (FOpt != TOpType::otView && edtCode->isVisibleTo(this) && edtCode->isEnabled())
        edtCode->setFocus();
    return exec();
}

void TfrmBaseBaseInfoInput::ClearInputs()
{
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // The line edit inside a date picker, spin box or combo box belongs to that control.
        if (!qobject_cast<QAbstractSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget()))
            e->clear();
    }
    for (QPlainTextEdit *e : findChildren<QPlainTextEdit *>())
        e->clear();
    for (QTextEdit *e : findChildren<QTextEdit *>())
        e->clear();
    for (QDateTimeEdit *e : findChildren<QDateTimeEdit *>())
        e->setDateTime(QDateTime::currentDateTime());
    for (QTableWidget *t : findChildren<QTableWidget *>()) {
        // Row 0 is left alone. Each later row is reset to its own number in column 0 and empty
        // cells elsewhere; for example, row 3 gets "3" and then blanks.
        for (int r = 1; r < t->rowCount(); ++r) {
            for (int c = 0; c < t->columnCount(); ++c)
                t->setItem(r, c, new QTableWidgetItem(c == 0 ? QString::number(r) : QString()));
        }
    }
}

void TfrmBaseBaseInfoInput::SetViewMode()
{
    // Names are matched case-insensitively; every other child, labels and edits alike, is
    // disabled.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QString name = w->objectName();
        const bool keep = name.compare(QStringLiteral("btnClose"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("btnPrint"), Qt::CaseInsensitive) == 0;
        w->setEnabled(keep);
    }
}

void TfrmBaseBaseInfoInput::btnAddClick()
{
    FOpt = TOpType::otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearInputs();
    if (edtCode->isVisibleTo(this) && edtCode->isEnabled())
        edtCode->setFocus();
    // Saving is allowed again, and a second add is blocked until this record is saved.
    btnSave->setEnabled(true);
    btnAdd->setEnabled(false);
    // Editors that number their records propose the next code.
    if (const QString code = NextAutoCode(); !code.isEmpty())
        edtCode->setText(code);
}

void TfrmBaseBaseInfoInput::btnSaveClick()
{
    // A malformed number is refused before anything else is judged: it would be stored as 0.
    if (FOpt != TOpType::otView && !NumberEdit::checkAll(this))
        return;
    if (!CheckRecord())
        return;
    switch (FOpt) {
    case TOpType::otAdd:
        try {
            if (SaveAddRecord()) {
                ShowInfo(QStringLiteral("保存成功，可继续录入下笔记录。"));
                // After a saved add the dialog stays open and btnAddClick resets it for the next
                // record.
                btnAddClick();
            }
        } catch (const LtError &e) {
            ShowError(QStringLiteral("保存失败，错误信息：") + e.message());
        }
        break;
    case TOpType::otEdit:
        try {
            if (SaveEditRecord()) {
                ShowInfo(QStringLiteral("保存成功，即将关闭该窗口。"));
                accept();
            }
        } catch (const LtError &e) {
            ShowError(QStringLiteral("修改失败，错误信息：") + e.message());
        }
        break;
    case TOpType::otView:
        ShowError(QStringLiteral("保存失败，不是新增或修改状态。"));
        break;
    }
}

// Always returns false, so a CheckRecord can end with return refuse(...).
bool TfrmBaseBaseInfoInput::refuse(QWidget *field, const QString &message, bool selectText)
{
    ShowWarning(message);
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field); edit && selectText)
        edit->selectAll();
    return false;
}

bool TfrmBaseBaseInfoInput::storeFailed(const QString &text)
{
    ShowWarning(QStringLiteral("提示：") + text);
    return false;
}
