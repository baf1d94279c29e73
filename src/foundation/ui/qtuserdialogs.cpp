#include "qtuserdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Room the title bar takes besides the caption: the window icon and the minimise,
// maximise and close buttons of the common desktops, with their margins.
constexpr int TitleBarExtras = 150;

} // namespace

void QtUserDialogs::fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // Title bars mostly draw the caption a little larger and bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + TitleBarExtras;
    // QMessageBox sizes itself from its layout's size hint whenever it is shown, so a
    // minimum width set on the box would be lost; a spacer across the grid holds.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void QtUserDialogs::message(Kind kind, const QString &caption, const QString &text)
{
    QMessageBox box(kind == Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    fitCaption(box);
    box.exec();
}

bool QtUserDialogs::askYesNo(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    fitCaption(box);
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

std::optional<QString> QtUserDialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
