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

// A decimal number written with a point, independent of the system locale; nothing for text
// that is not a number and for "nan", "inf" or an overflow, which QString::toDouble accepts.
std::optional<double> parseFiniteDecimal(const QString& text);

// An amount as a user types it into a dialog: blanks around it are ignored and a comma is the
// decimal point ("150,75" is 150.75), a sign and an exponent are accepted; nothing for a text
// with two decimal marks ("1.234,50", "1,2,3"), anything else parseFiniteDecimal refuses.
std::optional<double> parseTypedAmount(const QString& text);

// An amount as an edit dialog presets it: the shortest decimal text that reads back as the
// same number, a whole number with ".0" ("150.0", "150.75").
QString presetAmountText(double amount);

} // namespace selvano
