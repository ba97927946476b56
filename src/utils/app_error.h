#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace selvano {

// A failure raised by the program itself, carrying the Turkish text the user sees.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text of a failure as pages show it after their prefix and as the log writes it: the
// program's own errors their message, others their own description, except one that only
// names its class ("std::bad_alloc"): no message shows the user a class name or "Exception".
QString errorText(const std::exception& error);

// The same for the exception currently being handled (use inside catch (...)).
QString currentErrorText();

} // namespace selvano
