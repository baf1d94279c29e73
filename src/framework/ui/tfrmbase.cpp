/*
 * Turns Enter into Tab for pages and dialogs: a key press that no focused control consumed reaches
 * the form's keyPressEvent, which asks enterAsTab to move the focus to the next control inside the
 * form.
 */
#include "tfrmbase.h"

#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier, so only that modifier is allowed; Shift+Enter or
    // Ctrl+Enter go to the base handler.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

bool takesTab(const QWidget *w, const QWidget *form)
{
    return w && w != form && form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

} // namespace

QWidget *nextControl(QWidget *form)
{
    QWidget *current = form->focusWidget();
    if (!current)
        return nullptr;
    // Walks the chain once around and stops at the widget it started from, so nullptr comes back
    // when no other control qualifies.
    for (QWidget *w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
        if (takesTab(w, form))
            return w;
    }
    return nullptr;
}

bool enterAsTab(QWidget *form, QKeyEvent *event)
{
    if (!isEnter(event))
        return false;
    if (QWidget *next = nextControl(form))
        next->setFocus(Qt::TabFocusReason);
    // Enter is consumed even when no next control exists.
    event->accept();
    return true;
}

TfrmBase::TfrmBase(QWidget *parent)
    : QWidget(parent)
{ }

void TfrmBase::keyPressEvent(QKeyEvent *event)
{
    if (!enterAsTab(this, event))
        QWidget::keyPressEvent(event);
}

TfrmBaseDialog::TfrmBaseDialog(QWidget *parent)
    : QDialog(parent)
{ }

void TfrmBaseDialog::keyPressEvent(QKeyEvent *event)
{
    // A default button keeps Enter for itself; otherwise Enter moves on.
    if (!enterAsTab(this, event))
        QDialog::keyPressEvent(event);
}
