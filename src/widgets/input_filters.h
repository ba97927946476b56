#pragma once

#include "utils/app_utils.h" // parseFiniteDecimal

#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;

namespace selvano {

// The longest leading part of text of the form "digits, at most one decimal mark (a point or a
// comma), at most two decimals" (^\d+[.,]?\d{0,2}); the empty text when text does not begin
// with an ASCII digit. The comma stays as typed: every reader of an amount takes both marks
// (parseFiniteDecimal).
QString leadingAmount(const QString& text);

// Keeps of every edit only its leading amount (see leadingAmount): a second mark, a third
// decimal or a letter typed at the end vanishes at once, a pasted "1.250,75" becomes "1.25".
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Keeps of every edit only the characters the predicate allows (the phone's digits and "+",
// the digits of a T.C. number or a stock count); the others are dropped, not refused.
class CharacterFilterValidator : public QValidator {
    Q_OBJECT
public:
    CharacterFilterValidator(std::function<bool(QChar)> allowed, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(QChar)> m_allowed;
};

bool isAsciiDigit(QChar c);
bool isPhoneCharacter(QChar c); // ASCII digit or "+"

// An add form's amount input ("Ücret", "Gider", prices).
void installAmountFilter(QLineEdit* edit);
// An add form's phone input: digits and "+" only; with normalizeOnChange the phone rule runs
// after every edit and, when it changes the text, puts the caret at the end.
void installPhoneFilter(QLineEdit* edit, bool normalizeOnChange = true);
// Digits only (T.C. number, stock count, durations).
void installDigitsFilter(QLineEdit* edit);

} // namespace selvano
