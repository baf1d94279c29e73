#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Limits an edit to the width of the column it is stored in, as the schema describes
// it, so nothing typed is longer than what both backends keep.
void limitToColumn(QLineEdit *edit, const QString &table, const QString &column);
// The same for a note of several lines: text past the width is cut off as it is typed or pasted.
void limitToColumn(QPlainTextEdit *edit, const QString &table, const QString &column);
