/*
 * Keeps a console implementation and a pointer to an installed one: userDialogs hands out the
 * installed one when there is one, else the console one. The four Show and Ask helpers route
 * through it with their fixed captions, so whatever is installed decides how every message
 * appears.
 */
#include "userdialogs.h"

#include <cstdio>

namespace {
ConsoleUserDialogs g_console;
// Not owned; nullptr means the console implementation answers.
UserDialogs *g_active = nullptr;
} // namespace

UserDialogs &userDialogs()
{
    return g_active ? *g_active : g_console;
}

void setUserDialogs(UserDialogs *dialogs)
{
    g_active = dialogs;
}

void ConsoleUserDialogs::message(Kind, const QString &caption, const QString &text)
{
    std::fprintf(stderr, "【%s】%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
}

bool ConsoleUserDialogs::askYesNo(const QString &caption, const QString &text)
{
    // The question is printed with a suffix saying No was taken, so unattended start-up goes on
    // without waiting.
    message(Kind::Question, caption, text + QStringLiteral("（否）"));
    return false;
}

std::optional<QString> ConsoleUserDialogs::inputText(const QString &, const QString &, const QString &, bool)
{
    // Nothing can be typed on the console, so every input and file dialog counts as cancelled.
    return std::nullopt;
}

std::optional<QString> ConsoleUserDialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

void ShowInfo(const QString &text)
{
    userDialogs().message(UserDialogs::Kind::Info, Captions::Info, text);
}

void ShowWarning(const QString &text)
{
    userDialogs().message(UserDialogs::Kind::Warning, Captions::Warning, text);
}

void ShowError(const QString &text)
{
    userDialogs().message(UserDialogs::Kind::Error, Captions::Error, text);
}

bool AskYesNo(const QString &text)
{
    return userDialogs().askYesNo(Captions::Question, text);
}
