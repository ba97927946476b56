#pragma once

#include "models/expense.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace selvano {

// The four totals of the expense page, always over every expense; an amount that is not
// readable (isReadableAmount) counts in none of the sums.
struct ExpenseTotals {
    double total = 0;
    double thisMonth = 0; // expenses in now's local month of now's year
    // The category with the largest sum of amounts, by its exact text; none without expenses.
    std::optional<QString> topCategory;
    int count = 0;
};

// The categories are summed in the order each is first met in the list (newest first); walking
// them in that order, a later category takes the lead unless the leader's sum is strictly
// greater. So of equal sums the category met later wins: the one whose newest expense is older.
ExpenseTotals expenseTotalsOf(const QList<Expense>& expenses, const QDateTime& now);

} // namespace selvano
