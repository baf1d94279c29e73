#pragma once

#include <QString>
#include <exception>

// Failure carried to the event handler that started an action, which shows
// its message (after its own prefix) and keeps the window usable.
class LtError : public std::exception
{
public:
    explicit LtError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that should hold a number does not.
class ConversionError : public LtError
{
public:
    using LtError::LtError;
};
