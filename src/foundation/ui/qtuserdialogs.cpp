#include "qtuserdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

void QtUserDialogs::message(Kind kind, const QString &caption, const QString &text)
{
    QMessageBox box(kind == Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtUserDialogs::askYesNo(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::inputText(const QString &caption, const QString &prompt, const QString &initial,
                                                bool password)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtUserDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // Existing files are refused by the caller with its own message, so the dialog must not ask.
    const QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
