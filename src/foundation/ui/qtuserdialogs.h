#pragma once

#include "userdialogs.h"

class QMessageBox;

// Message boxes and input boxes as Qt dialogs, owned by the active window.
class QtUserDialogs : public UserDialogs
{
public:
    void message(Kind kind, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool password) override;
    std::optional<QString> saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    std::optional<QString> openFileName(const QString &caption, const QString &dir, const QString &filter) override;

    // Widens a box to hold its caption in the title bar beside the bar's own buttons;
    // the box still grows with its text.
    static void fitCaption(QMessageBox &box);
};
