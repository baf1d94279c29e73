#pragma once

#include <QString>
#include <optional>

// Every message box and simple question of the program goes through this
// interface: windows use the Qt implementation, tests install a recorder that
// keeps every message and answers from a script, and the console start-up
// uses one that writes to the terminal.
class UserDialogs
{
public:
    enum class Kind { Info, Warning, Error, Question };

    virtual ~UserDialogs() = default;
    virtual void message(Kind kind, const QString &caption, const QString &text) = 0;
    virtual bool askYesNo(const QString &caption, const QString &text) = 0;
    // Input box; nullopt when cancelled. `password` masks what is typed.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial = {}, bool password = false) = 0;
    // Save dialog asking for a file name; nullopt when cancelled. `filter` as Qt writes
    // it ("Excel文件类型 (*.xlsx)"). The dialog never offers to overwrite: callers check.
    virtual std::optional<QString> saveFileName(const QString &caption, const QString &dir,
                                                const QString &filter) = 0;
    // Open dialog for an existing file; nullopt when cancelled. `filter` as above.
    virtual std::optional<QString> openFileName(const QString &caption, const QString &dir, const QString &filter)
    {
        return saveFileName(caption, dir, filter);
    }
};

// The active implementation; the program starts with the console one.
UserDialogs &userDialogs();
// Installs an implementation (not owned); nullptr restores the console one.
void setUserDialogs(UserDialogs *dialogs);

// Writes messages to standard error and answers every question with No.
class ConsoleUserDialogs : public UserDialogs
{
public:
    void message(Kind kind, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool password) override;
    std::optional<QString> saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
};

// The four message boxes of the program, each with its fixed caption.
void ShowInfo(const QString &text);    // "友情提示"
void ShowWarning(const QString &text); // "系统警告"
void ShowError(const QString &text);   // "错误提示"
bool AskYesNo(const QString &text);    // "系统询问"

namespace Captions {
inline const QString Info = QStringLiteral("友情提示");
inline const QString Warning = QStringLiteral("系统警告");
inline const QString Error = QStringLiteral("错误提示");
inline const QString Question = QStringLiteral("系统询问");
} // namespace Captions
