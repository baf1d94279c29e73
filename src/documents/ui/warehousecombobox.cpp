/*
 * Drop-downs whose entries come from a function over Tdm, fetched anew whenever the list opens or
 * code chooses a text, so the list follows the database. Keys cannot pick an entry by letter.
 * WarehouseComboBox is this box fed with the warehouses' choices.
 */
#include "tfrmbasebillinput.h"

#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"
#include "warehouses.h"

#include <QKeyEvent>

ChoiceComboBox::ChoiceComboBox(Tdm &dm, std::function<QStringList(Tdm &)> choices, QWidget *parent)
    : QComboBox(parent)
    , m_dm(dm)
    , m_choices(std::move(choices))
{
    setEditable(false);
}

void ChoiceComboBox::refill()
{
    const QString current = currentText();
    QStringList items;
    try {
        items = m_choices(m_dm);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    // Signals stay blocked while the items are replaced and the index restored, so no index change
    // fires. A current text no longer offered leaves no entry selected (index -1).
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(int(items.indexOf(current)));
}

void ChoiceComboBox::setChoiceText(const QString &text)
{
    if (text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int at = findText(text);
    if (at < 0) {
        addItem(text);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

void ChoiceComboBox::showPopup()
{
    refill();
    QComboBox::showPopup();
}

bool ChoiceComboBox::choose(const QString &text)
{
    refill();
    const int at = findText(text);
    if (at < 0)
        return false;
    setCurrentIndex(at);
    // Emits activated as a user's pick would, so handlers of a choice also run for one made by
    // code.
    emit activated(at);
    return true;
}

void ChoiceComboBox::keyPressEvent(QKeyEvent *event)
{
    // Only the list chooses: typing never picks an entry by its first letter.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape
        || event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

WarehouseComboBox::WarehouseComboBox(Tdm &dm, QWidget *parent)
    : ChoiceComboBox(dm, [](Tdm &d) { return Warehouses::choices(d); }, parent)
{
}
