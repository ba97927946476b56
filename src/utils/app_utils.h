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

// A decimal number as a Turkish user types it: the decimal mark is a point or a comma ("1250,50"
// and "1250.50" are both 1250.5), independent of the system locale; blanks around it are
// ignored. Nothing for text that is not a number, for text with both marks or with two commas
// (no grouping is guessed), and for "nan", "inf" or an overflow, which QString::toDouble
// accepts.
std::optional<double> parseFiniteDecimal(const QString& text);

// An amount read from a dialog: parseFiniteDecimal, or an AppError
// "<what> geçerli bir sayı olmalı" (also for an empty text), so the dialog can refuse to store.
double requireAmount(const QString& text, const QString& what);
// "<what> geçerli bir sayı olmalı": the text of an amount that does not read.
QString unreadableAmountText(const QString& what);

} // namespace selvano
