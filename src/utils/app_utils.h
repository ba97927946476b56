#pragma once

#include <QString>

#include <optional>

namespace selvano {

struct AppUtils {
    // "₺" + formatAmount(amount).
    static QString formatCurrency(double amount);
    // The amount with two decimals and a decimal comma, no thousands separator, rounded half
    // away from zero on its exact binary value ("TL" texts of the sales page use it too).
    static QString formatAmount(double amount);
};

// An amount as an edit dialog presets it: the shortest exact decimal with a point and at least
// one decimal digit (1500 → "1500.0", 1250.5 → "1250.5").
QString presetDecimalText(double amount);

// A decimal number written with a point, independent of the system locale; nothing for text
// that is not a number and for "nan", "inf" or an overflow, which QString::toDouble accepts.
std::optional<double> parseFiniteDecimal(const QString& text);

} // namespace selvano
