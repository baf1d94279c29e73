/*
 * Keeps a line edit to sign, digit and point characters and leaves the real parse to NumberText.
 * The allowed characters follow the options, and a minus sign is allowed only when negatives are.
 * checkAll walks a form's focus chain so that boxes are checked in tab order.
 */
#include "numberedit.h"

#include "userdialogs.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Letters never make a number; the shape of the digits is judged on save.
    setOptions({});
}

void NumberEdit::setOptions(const NumberText::Options &options)
{
    m_options = options;
    const QString chars = options.allowNegative ? QStringLiteral("[-+0-9.]*") : QStringLiteral("[+0-9.]*");
    // The old validator is deleted before a new one is set, so repeated setOptions calls do not
    // pile up validators.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(chars), this));
}

bool NumberEdit::check()
{
    const NumberText::Result r = parsed();
    if (r.ok)
        return true;
    ShowWarning(r.message);
    setFocus();
    selectAll();
    return false;
}

bool NumberEdit::checkAll(QWidget *form)
{
    QList<NumberEdit *> boxes = form->findChildren<NumberEdit *>();
    // Refuse in the order the operator meets the boxes.
    QList<NumberEdit *> ordered;
    QWidget *start = form;
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        // removeOne keeps a box from being listed twice and skips boxes found outside the form.
        if (auto *box = qobject_cast<NumberEdit *>(w); box && boxes.removeOne(box))
            ordered << box;
    }
    // Boxes not reached through the focus chain are checked last, in findChildren order.
    ordered << boxes;
    for (NumberEdit *box : ordered) {
        if (box->isVisibleTo(form) && box->isEnabled() && !box->isReadOnly() && !box->check())
            return false;
    }
    return true;
}
