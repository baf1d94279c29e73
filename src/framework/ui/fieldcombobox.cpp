/*
 * Provides a non-editable picker for search fields, plus the factory that builds a search bar's
 * widgets. On each drop-down, aboutToShowPopup runs the page's fill callback after clearing the
 * list. This rebuilds the captions and m_fields together, so combo item i always stands for
 * m_fields[i]. chosenField hands the picked field to a search. When no field is picked it shows a
 * message and opens the list, and the caller gets null. Enter in the list moves focus to the key
 * edit, and typed characters never change the choice.
 */
#include "fieldcombobox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    // After clear the combo shows nothing, so currentField returns null until an item is picked
    // again.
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
    // Returns null when there is no selection, when the index lies past m_fields, or when the
    // shown caption is blank.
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
    // The slot behind this signal clears and refills the list, which drops the selection, so the
    // caption read beforehand is picked again if it is still offered.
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
    // Any key that produces text is eaten so typing cannot jump the selection; arrows and other
    // keys without text still reach the base class.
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

FieldSearchBar makeFieldSearchBar(
    QWidget *parent, const QString &exactCaption, const QString &searchCaption, const std::function<void()> &fill)
{
    FieldSearchBar bar;
    bar.Label1 = new QLabel(QStringLiteral("查询字段 "), parent);
    bar.Label1->setObjectName(QStringLiteral("Label1"));
    bar.cbbField = new FieldComboBox(parent);
    bar.cbbField->setObjectName(QStringLiteral("cbbField"));
    bar.lblKey = new QLabel(QStringLiteral("查询内容"), parent);
    bar.edtKey = new QLineEdit(parent);
    bar.edtKey->setObjectName(QStringLiteral("edtKey"));
    bar.lblKey->setBuddy(bar.edtKey);
    bar.cbxLike = new QCheckBox(exactCaption, parent);
    bar.cbxLike->setObjectName(QStringLiteral("cbxLike"));
    bar.btnSearch = new QPushButton(searchCaption, parent);
    bar.btnSearch->setObjectName(QStringLiteral("btnSearch"));
    FieldComboBox *field = bar.cbbField;
    QLineEdit *key = bar.edtKey;
    // The list is cleared first so fill only has to add the fields the page offers now.
    QObject::connect(field, &FieldComboBox::aboutToShowPopup, field, [field, fill] {
        field->clearFields();
        fill();
    });
    QObject::connect(field, &FieldComboBox::enterPressed, key, [key] { key->setFocus(Qt::TabFocusReason); });
    return bar;
}

const SearchField *chosenField(FieldComboBox *box)
{
    if (const SearchField *field = box->currentField())
        return field;
    // The list opens right after the message so the operator can pick a field at once.
    showSearchMessage(SearchMessages::ChooseFieldTitle, SearchMessages::ChooseField);
    box->showPopup();
    return nullptr;
}
