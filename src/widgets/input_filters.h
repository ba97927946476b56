#pragma once

#include "utils/app_utils.h" // readTypedNumber

#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;

namespace selvano {

// Keeps of every edit only the characters the predicate allows (the phone's digits and "+",
// the digits of a T.C. number); the others are dropped, not refused.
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

// An amount input ("Ücret", "Gider", prices, a discount): the number keyboard, and the text
// kept as typed, so that the save reads what the person meant (readTypedNumber) or refuses it;
// a filter that cut "1.250,50" to "1.25" would store another amount.
void installAmountInput(QLineEdit* edit);
// A quantity or duration input (stock, minutes): the digits keyboard, the text kept as typed
// for the same reason ("-5" is refused, not stored as 5).
void installQuantityInput(QLineEdit* edit);
// An add form's phone input: digits and "+" only; with normalizeOnChange the phone rule runs
// after every edit and, when it changes the text, puts the caret at the end.
void installPhoneFilter(QLineEdit* edit, bool normalizeOnChange = true);
// Digits only (the T.C. number, which is no quantity).
void installDigitsFilter(QLineEdit* edit);

} // namespace selvano
