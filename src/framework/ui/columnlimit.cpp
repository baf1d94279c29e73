/*
 * Limits line edits and plain-text edits to the width that Schema gives for a table's column. A
 * line edit uses its own maximum length. A plain-text edit gets a handler that trims the text back
 * to the width after every change.
 */
#include "columnlimit.h"

#include "schema.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

void limitToColumn(QLineEdit *edit, const QString &table, const QString &column)
{
    const int width = Schema::columnWidth(table, column);
    // A name that is not a text column is a slip in the calling code.
    Q_ASSERT_X(width > 0, "limitToColumn", qPrintable(table + QLatin1Char('.') + column));
    if (width > 0)
        edit->setMaxLength(width);
}

void limitToColumn(QPlainTextEdit *edit, const QString &table, const QString &column)
{
    const int width = Schema::columnWidth(table, column);
    Q_ASSERT_X(width > 0, "limitToColumn", qPrintable(table + QLatin1Char('.') + column));
    if (width <= 0)
        return;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, width] {
        const QString text = edit->toPlainText();
        if (text.size() <= width)
            return;
        // setPlainText fires textChanged again, but the cut text fits the width, so that second
        // call returns at once.
        edit->setPlainText(text.left(width));
        edit->moveCursor(QTextCursor::End);
    });
}
