#pragma once

#include "userdialogs.h"

// Message boxes and input boxes as Qt dialogs, owned by the active window.
class QtUserDialogs : public UserDialogs
{
public:
    void message(Kind kind, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool password) override;
    std::optional<QString> saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
};
