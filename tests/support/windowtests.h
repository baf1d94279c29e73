#pragma once

// What window tests share: driving modal windows and keeping pictures of windows.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// The step runs once the window is shown modally, and the window is closed
// afterwards if the step left it open, so a failed check never hangs the test.
template <typename Window = QDialog> void whenModal(const std::function<void(Window *)> &step)
{
    QTimer::singleShot(0, [step] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window) {
            QFAIL("no modal window shown");
            return;
        }
        step(window);
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Whatever has the keyboard now: the active (modal) window's focus widget.
inline QWidget *keyboard()
{
    QWidget *w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (w && w->focusWidget())
        return w->focusWidget();
    qFatal("nothing has the keyboard");
}

// LTSALE_SCREENSHOTS=DIR keeps a picture of the window for a look by eye.
inline void screenshot(QWidget *w, const QString &name)
{
    if (!qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        return;
    // Let deferred painting (graphics scenes such as charts) catch up first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    w->grab().save(qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/" + name + ".png");
}
