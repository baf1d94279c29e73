#include "fieldcombobox.h"

#include "userdialogs.h"

#include <QKeyEvent>

FieldComboBox::FieldComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
}

void FieldComboBox::clearFields()
{
    m_fields.clear();
    clear();
    setCurrentIndex(-1);
}

void FieldComboBox::addField(const SearchField &field)
{
    m_fields << field;
    addItem(field.caption);
}

const SearchField *FieldComboBox::currentField() const
{
    const int i = currentIndex();
    if (i < 0 || i >= m_fields.size() || currentText().trimmed().isEmpty())
        return nullptr;
    return &m_fields[i];
}

bool FieldComboBox::chooseCaption(const QString &caption)
{
    const int i = findText(caption);
    if (i >= 0)
        setCurrentIndex(i);
    return i >= 0;
}

void FieldComboBox::showPopup()
{
    // Refilled on each drop-down, keeping the field shown when it is still offered.
    const QString shown = currentText();
    emit aboutToShowPopup();
    if (!shown.isEmpty())
        chooseCaption(shown);
    QComboBox::showPopup();
}

void FieldComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QComboBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (!event->text().isEmpty()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void showSearchMessage(const QString &title, const QString &text)
{
    userDialogs().message(
        title == Captions::Warning ? UserDialogs::Kind::Warning : UserDialogs::Kind::Info, title, text);
}
