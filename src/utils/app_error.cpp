#include "utils/app_error.h"

namespace selvano {

QString errorText(const std::exception& error) {
    if (auto* own = dynamic_cast<const AppError*>(&error))
        return QStringLiteral("Exception: ") + own->message();
    return QString::fromUtf8(error.what());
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
