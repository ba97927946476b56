#include "utils/app_error.h"

#include <new>

namespace selvano {

namespace {

// A description that only names the failure's class ("std::bad_alloc", "bad_function_call",
// "std::exception") or calls itself an exception tells the user nothing.
bool namesOnlyItsClass(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1String("exception"), Qt::CaseInsensitive))
        return true;
    for (QChar c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(':'))
            return false;
    return text.startsWith(QLatin1String("std::")) || text.startsWith(QLatin1String("bad_"));
}

} // namespace

QString errorText(const std::exception& error) {
    if (auto* own = dynamic_cast<const AppError*>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("bellek yetersiz");
    const QString text = QString::fromUtf8(error.what());
    return namesOnlyItsClass(text) ? QStringLiteral("beklenmeyen bir hata oluştu") : text;
}

QString currentErrorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace selvano
