#pragma once

#include "userdialogs.h"

#include <QList>
#include <QStringList>

// Keeps every message the program shows and answers its questions from a
// script; installed for the lifetime of the object.
class RecordingDialogs : public UserDialogs
{
public:
    struct Message {
        Kind kind;
        QString caption;
        QString text;
    };

    RecordingDialogs() { setUserDialogs(this); }
    ~RecordingDialogs() override { setUserDialogs(nullptr); }

    void message(Kind kind, const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial,
                                     bool password) override;
    std::optional<QString> saveFileName(const QString &caption, const QString &dir, const QString &filter) override;

    QList<Message> messages;
    QList<bool> answers;                     // next answers to AskYesNo; No when empty
    QList<std::optional<QString>> inputs;    // next answers to input boxes; cancel when empty
    QList<std::optional<QString>> fileNames; // next answers to save and open dialogs; cancel when empty
    QStringList offeredFiles;                // what each save dialog offered (folder or file)

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); }
};
