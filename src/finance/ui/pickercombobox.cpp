/*
 * A combo box that never shows its own list: opening it runs the picker and replaces its single
 * item with the choice. All keys other than the opening keys, Tab, Backtab and Escape are
 * swallowed.
 */
#include "pickercombobox.h"

#include <QKeyEvent>

PickerComboBox::PickerComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
}

void PickerComboBox::setValue(const QString &text)
{
    // The box holds at most one item; empty text leaves it empty with no current index.
    clear();
    if (!text.isEmpty())
        addItem(text);
    setCurrentIndex(text.isEmpty() ? -1 : 0);
}

void PickerComboBox::showPopup()
{
    // With no picker set, dropping the box down does nothing.
    if (!m_picker)
        return;
    const QString chosen = m_picker();
    // Leaving the picker without a choice keeps the previous value.
    if (!chosen.isEmpty())
        setValue(chosen);
}

void PickerComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4
        || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier));
    if (opens) {
        showPopup();
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Accepted here, so a typed key changes nothing and does not reach the parent.
    event->accept();
}
