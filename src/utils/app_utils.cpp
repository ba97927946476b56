#include "utils/app_utils.h"

#include "utils/app_error.h"

#include <QLocale>

#include <cmath>

namespace selvano {

QString AppUtils::formatCurrency(double amount) {
    return QStringLiteral("₺") + formatAmount(amount);
}

QString AppUtils::formatAmount(double amount) {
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
    return digits;
}

QString presetDecimalText(double amount) {
    QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(amount) && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> parseFiniteDecimal(const QString& text) {
    QString number = text.trimmed();
    const qsizetype commas = number.count(QLatin1Char(','));
    if (commas > 1 || (commas == 1 && number.contains(QLatin1Char('.'))))
        return std::nullopt;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble always reads the C form (a point, no grouping), whatever the locale.
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double requireAmount(const QString& text, const QString& what) {
    const std::optional<double> value = parseFiniteDecimal(text);
    if (!value)
        throw AppError(unreadableAmountText(what));
    return *value;
}

QString unreadableAmountText(const QString& what) {
    return what + QStringLiteral(" geçerli bir sayı olmalı");
}

} // namespace selvano
