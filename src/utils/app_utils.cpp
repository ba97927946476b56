#include "utils/app_utils.h"

#include <QLocale>

#include <cmath>

namespace selvano {

QString AppUtils::formatCurrency(double amount) {
    QString digits;
    if (std::isnan(amount))
        digits = QStringLiteral("NaN");
    else if (std::isinf(amount))
        digits = amount > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    else if (std::fabs(amount) >= 1e21)
        digits = QString::number(amount, 'g', QLocale::FloatingPointShortest);
    else
        // Rounds the exact binary value half away from zero, independent of the C locale.
        digits = QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("₺") + digits;
}

} // namespace selvano
