/*
 * Lays out the record editor base: a form of labelled fields, a sunken line, and a right-aligned
 * row with add, save and close buttons, with the code edit as the first field. Subclasses add rows
 * through addEdit or addField, relabel them through setCaptionOf, and tie a line edit to a picker
 * with bindPicker. The dialog then filters the bound edits' key presses, so F4, Down or Space runs
 * the picker. Enter on a focused push or tool button presses that button instead of taking the
 * dialog's usual path.
 */
#include "tfrmbaseinput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFormLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBaseInput::TfrmBaseInput(QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(228, 228, 228));
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    m_fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setContentsMargins(16, 16, 16, 8);
    root->addLayout(m_fields);
    // The stretch keeps the fields at the top and the line and buttons at the bottom when the
    // dialog is taller than its rows.
    root->addStretch(1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    root->addWidget(Bevel1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto makeButton = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With autoDefault off, Enter in a field presses no button; keyPressEvent presses only a
        // focused one.
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("新增(&A)"));
    btnSave = makeButton(QStringLiteral("btnSave"), QStringLiteral("保存(&S)"));
    btnClose = makeButton(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"));
    root->addLayout(buttons);
    // Add starts disabled and nothing here enables it; close rejects the dialog, and save gets no
    // connection in this class.
    btnAdd->setEnabled(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // As the first addEdit call, the code edit becomes row 0 of the form.
    edtCode = addEdit(QStringLiteral("edtCode"), QStringLiteral("编码"));
}

QLineEdit *TfrmBaseInput::addEdit(const QString &name, const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(220);
    addField(edit, caption);
    return edit;
}

void TfrmBaseInput::addField(QWidget *field, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    // The label is named after its field plus "Label", for example "edtCodeLabel"; the buddy lets
    // the label's mnemonic move focus to the field.
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    m_fields->addRow(label, field);
}

void TfrmBaseInput::setCaptionOf(QWidget *field, const QString &caption)
{
    // This does nothing when the field has no row in this form or its label is not a QLabel.
    if (auto *label = qobject_cast<QLabel *>(m_fields->labelForField(field)))
        label->setText(caption);
}

void TfrmBaseInput::finishTabOrder()
{
    // Only the three buttons are chained, so Tab goes from Save to Add to Close; the order among
    // the fields stays as created.
    QWidget::setTabOrder(btnSave, btnAdd);
    QWidget::setTabOrder(btnAdd, btnClose);
}

void TfrmBaseInput::bindPicker(QLineEdit *box, QAbstractButton *button)
{
    // Binding the same box again replaces its picker. While the picker button is disabled, the key
    // is still swallowed by eventFilter but nothing opens.
    m_pickers.insert(box, [button] {
        if (button->isEnabled())
            button->click();
    });
    box->installEventFilter(this);
}

void TfrmBaseInput::bindPicker(QLineEdit *box, QAction *action)
{
    m_pickers.insert(box, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    box->installEventFilter(this);
}

bool TfrmBaseInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Only line edits registered through bindPicker are handled; every other watched object
        // goes straight to the base filter.
        const auto picker = box ? m_pickers.constFind(box) : m_pickers.constEnd();
        if (picker != m_pickers.constEnd() && box->isEnabled()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad flag is masked out, so the keypad's Down arrow counts as a plain Down.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            // Down belongs to an open completer list of a typed box.
            const bool completing = box->completer() && box->completer()->popup()
                && box->completer()->popup()->isVisible();
            // F4 needs no modifier; Down or Alt+Down counts only while no completer list is open;
            // Space counts only in a read-only box, so typing a space in an editable box still
            // works.
            const bool opens = (key->key() == Qt::Key_F4 && mods == Qt::NoModifier)
                || (key->key() == Qt::Key_Down && !completing && (mods == Qt::NoModifier || mods == Qt::AltModifier))
                || (key->key() == Qt::Key_Space && mods == Qt::NoModifier && box->isReadOnly());
            if (opens) {
                (*picker)();
                // Returning true swallows the key, so the box never receives it.
                return true;
            }
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}

void TfrmBaseInput::keyPressEvent(QKeyEvent *event)
{
    // Any modifier other than the keypad one, for example Shift+Enter, leaves Enter to the base
    // handler.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
    if (enter) {
        QWidget *focused = focusWidget();
        // Other buttons, such as check boxes, fall to the base handler; a disabled focused button
        // swallows Enter without acting.
        if (qobject_cast<QPushButton *>(focused) || qobject_cast<QToolButton *>(focused)) {
            auto *button = static_cast<QAbstractButton *>(focused);
            if (button->isEnabled())
                button->click();
            event->accept();
            return;
        }
    }
    TfrmBaseDialog::keyPressEvent(event);
}
