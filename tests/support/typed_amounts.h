#pragma once

// What a shop types into a number input and what it must read as: one table for the reader
// and for every amount input of the program, and one for every whole-number input.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace selvano::test {

struct TypedNumberCase {
    QByteArray name;
    QString text;                // as typed
    std::optional<double> value; // what it reads as; none: refused
    QString refusal;             // the reason under the input, "%1" its caption ("Ücret")

    QString refusalFor(const QString& what) const {
        return refusal.contains(QLatin1String("%1")) ? refusal.arg(what) : refusal;
    }
};

// Money ("Ücret", prices, "Tutar", the sales discount): both decimal marks, thousands points
// and blanks, a lira sign or "TL" around it, and the texts that read as no one amount.
const QList<TypedNumberCase>& typedAmountCases();
// A whole number (a stock, minutes, a quantity), each value from 1 to 1440 so that every such
// input takes it.
const QList<TypedNumberCase>& typedWholeNumberCases();

// The rows of an edit dialog's "Ücret" and "Gider" pair, one reader behind the appointment's
// and the quote's dialogs: columns fee, partPrice, refusal (empty: stored), storedFee and
// storedCost as the row then holds them.
void addFeeAndCostRows();

} // namespace selvano::test
