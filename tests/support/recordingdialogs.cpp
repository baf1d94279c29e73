/*
 * Records every dialog call as a Message and answers questions from the front of the scripted
 * queues, so a test queues answers first and reads messages back afterwards. Yes/no questions,
 * input boxes and save dialogs all record as Kind::Question, and an empty queue means No or
 * cancel.
 */
#include "recordingdialogs.h"

void RecordingDialogs::message(Kind kind, const QString &caption, const QString &text)
{
    messages.append({kind, caption, text});
}

bool RecordingDialogs::askYesNo(const QString &caption, const QString &text)
{
    messages.append({Kind::Question, caption, text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

std::optional<QString> RecordingDialogs::inputText(const QString &caption, const QString &prompt, const QString &, bool)
{
    messages.append({Kind::Question, caption, prompt});
    return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
}

std::optional<QString> RecordingDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // The offered folder or file is kept even when the answer is a cancel.
    offeredFiles << dir;
    messages.append({Kind::Question, caption, filter});
    return fileNames.isEmpty() ? std::nullopt : fileNames.takeFirst();
}

QStringList RecordingDialogs::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}
