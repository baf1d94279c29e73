#include "tfrmbasebillinput.h"

#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"
#include "warehouses.h"

#include <QKeyEvent>

WarehouseComboBox::WarehouseComboBox(Tdm &dm, QWidget *parent)
    : QComboBox(parent)
    , m_dm(dm)
{
    setEditable(false);
}

void WarehouseComboBox::refill()
{
    const QString current = currentText();
    QStringList items;
    try {
        items = Warehouses::choices(m_dm);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(int(items.indexOf(current)));
}

void WarehouseComboBox::setWarehouseText(const QString &text)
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

void WarehouseComboBox::showPopup()
{
    refill();
    QComboBox::showPopup();
}

void WarehouseComboBox::keyPressEvent(QKeyEvent *event)
{
    // Only the list chooses: typing never picks a warehouse by its first letter.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape
        || event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
}
