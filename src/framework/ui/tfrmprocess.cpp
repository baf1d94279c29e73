/*
 * Shows one busy window and an hourglass cursor however deeply BusyScope objects nest. A shared
 * depth counter goes up in each constructor and down in each destructor. Only the outermost scope
 * creates the TfrmProcess and sets the cursor, and only its destructor deletes the window and
 * restores the cursor. g_window is a QPointer, so it reads as null if the window is destroyed by
 * other means. setText changes the line of whatever window is open.
 */
#include "tfrmprocess.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {
// Number of live BusyScope objects; greater than 0 means a scope is active.
int g_depth = 0;
QPointer<TfrmProcess> g_window;
} // namespace

TfrmProcess::TfrmProcess(QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setObjectName(QStringLiteral("frmProcess"));
    setWindowTitle(QStringLiteral("下载数据"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(477, 67);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 223));
    panel->setPalette(pal);
    Label1 = new QLabel(QStringLiteral("正在获取数据...请稍后！"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setPointSize(10);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    auto *inner = new QHBoxLayout(panel);
    inner->addWidget(Label1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

BusyScope::BusyScope(QWidget *over, const QString &text)
{
    // Post-increment: only the first scope sees 0 and goes on; nested scopes just count
    // themselves.
    if (g_depth++ > 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window is parented to the top-level window of `over`, or to the active window when none
    // is given.
    QWidget *anchor = over ? over->window() : QApplication::activeWindow();
    g_window = new TfrmProcess(anchor);
    if (!text.isEmpty())
        g_window->Label1->setText(text);
    // The window is centred over a visible anchor; otherwise over the primary screen's free area;
    // failing that, over a fixed 800×600 rectangle.
    const QRect area = anchor && anchor->isVisible() ? anchor->geometry()
        : QGuiApplication::primaryScreen()           ? QGuiApplication::primaryScreen()->availableGeometry()
                                                     : QRect(0, 0, 800, 600);
    g_window->move(area.center() - g_window->rect().center());
    g_window->show();
    // Paint the window before the query takes the thread; no input is taken meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyScope::~BusyScope()
{
    if (--g_depth > 0)
        return;
    // Only the scope that brings the depth back to 0 gets here; deleting a QPointer that has
    // become null does nothing.
    delete g_window;
    QApplication::restoreOverrideCursor();
}

bool BusyScope::active()
{
    return g_depth > 0;
}

void BusyScope::setText(const QString &text)
{
    if (g_window && g_window->Label1->text() != text)
        g_window->Label1->setText(text);
    // Events are processed even when the label already holds the text, so the window still gets a
    // chance to repaint.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
