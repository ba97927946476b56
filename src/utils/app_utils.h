#pragma once

#include <QString>

#include <optional>

namespace selvano {

struct AppUtils {
    // "₺" + formatAmount(amount); unreadableValueText() alone for a value that is not finite.
    static QString formatCurrency(double amount);
    // The amount with two decimals and a decimal comma, no thousands separator, rounded half
    // away from zero on its exact binary value ("TL" texts of the sales page use it too); the
    // shortest exponent form from 1e21 on; unreadableValueText() for a value not finite.
    static QString formatAmount(double amount);
    // A stored amount of one record: formatCurrency, or unreadableValueText() when the amount
    // is not readable (isReadableAmount), so 1e308 never shows as a price.
    static QString formatStoredCurrency(double amount);
    // The same for an amount kept as text (parseFiniteDecimal): "Okunamadı" for a text that
    // does not read, never the ₺0,00 of another amount.
    static QString formatStoredCurrency(const QString& stored);
};

// The largest amount of money the program takes or shows for one record (a trillion lira);
// anything beyond it, like anything not finite, is no amount a shop has.
inline constexpr double kMaxAmount = 1e12;
// Finite and at most kMaxAmount either way: a stored amount that is not shows as unreadable.
bool isReadableAmount(double amount);
// Shown for a stored amount or count that cannot be read, in place of a number.
QString unreadableValueText();

// An amount as an edit dialog presets it, so that saving it unchanged reads the same amount
// back (readTypedNumber): two decimals with a decimal comma ("1500,00", "1250,50"), or every
// decimal it has when two would round it ("0,125"); an unreadable amount as its digits.
QString presetAmountText(double amount);
// The same for an amount kept as text: its shownAmountText ("1250.50" presets "1250,50", an
// older "1500" or "1250,5" stays); the empty text, or one that does not read, as stored.
QString presetAmountText(const QString& stored);

// A stored amount text: a decimal number with a point, or (older data) one comma as the
// decimal mark ("1250.50", "1250,5"), independent of the system locale; blanks around it are
// ignored. Nothing for text that is not a number, for text with both marks or with two commas
// (no grouping is guessed), and for "nan", "inf" or an overflow, which QString::toDouble
// accepts. What a person types is read by readTypedNumber instead.
std::optional<double> parseFiniteDecimal(const QString& text);

// What an amount, quantity or duration input takes.
struct NumberRule {
    int decimals = 2; // at most this many after the decimal mark; 0: a whole number
    double min = 0;
    double max = kMaxAmount; // finite: nothing typed reads as more
    bool currency = true;    // a money amount: "₺" or "TL" may stand before or after it
};
// A whole number of minutes, quantities of stock (no currency mark).
NumberRule wholeNumberRule(double min, double max);

enum class NumberProblem {
    None,
    Empty,           // nothing typed
    Unreadable,      // blanks only, letters, signs, two commas, "12 50", "1e5", "nan"
    PointNotGroup,   // a point neither before a group of three digits nor a decimal point
                     // ("1.25.000", "0.500", "1.2500")
    TooManyDecimals, // "12,345" for money, "1,5" or "12.50" for a whole number
    BelowMin,        // "-12,5"
    AboveMax,        // "1000000000000000", and anything past the largest double
};

struct TypedNumber {
    NumberProblem problem = NumberProblem::Empty;
    double value = 0; // when problem is None
    bool ok() const { return problem == NumberProblem::None; }
};

// A number as a shop types it. A comma is the decimal mark; without a comma, a point followed
// by at most two digits at the end is ("12.50", "1250.5", "5."); any other point groups
// thousands before exactly three digits ("1.250" is 1250, "1.250,50" 1250.5), and so may
// blanks (" 1 250,50 "). Under a currency rule a "₺" or "TL" before or after it is read too
// ("₺1.250", "1.250 TL"). Text that reads as no one number ("1.25.000", "12 50", "12,345,6")
// is refused with its problem, never read as some other number; so is a number outside the
// rule, and nothing reads as infinite.
TypedNumber readTypedNumber(const QString& text, const NumberRule& rule = {});
// The message under the input for a refused number: "<what> geçerli bir sayı olmalı" (also
// for Empty), "<what> negatif olamaz", "<what> en fazla 1.000.000.000.000 olabilir", ...; a
// refusal of how it was written ends with an example the rule takes, " (örnek: 1.250,50)".
QString numberProblemText(const QString& what, const NumberRule& rule, NumberProblem problem);

// A money amount read from a dialog by readTypedNumber, or an AppError with its
// numberProblemText (also for an empty text), so the dialog can refuse to store.
double requireAmount(const QString& text, const QString& what);
// The same under another rule (a duration, a quantity).
double requireNumber(const QString& text, const QString& what, const NumberRule& rule);
// An amount kept as text in a record ("Ücret", "Gider"): the empty text stays empty, a typed
// amount is stored in the standard form every reader takes, "1250.50" (two decimals, a
// point); an AppError as requireAmount's otherwise.
QString storedAmountText(const QString& typed, const QString& what);
// A stored amount text as the program shows it: a readable amount with its decimal point
// shown as a comma ("1250.50" reads "1250,50", an older "1500" stays), anything else as it
// was stored.
QString shownAmountText(const QString& stored);
// "<what> geçerli bir sayı olmalı": the text of an amount that does not read.
QString unreadableAmountText(const QString& what);

} // namespace selvano
