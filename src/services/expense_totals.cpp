#include "services/expense_totals.h"

#include "utils/app_utils.h"

#include <QHash>

#include <utility>
#include <vector>

namespace selvano {

ExpenseTotals expenseTotalsOf(const QList<Expense>& expenses, const QDateTime& now) {
    ExpenseTotals totals;
    totals.count = int(expenses.size());
    const QDate today = now.toLocalTime().date();
    // The month's bounds as moments, so each expense costs two comparisons, not a date.
    const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0));
    const QDateTime nextMonth = monthStart.addMonths(1);

    std::vector<std::pair<QString, double>> sums; // in the order first met
    QHash<QString, qsizetype> position;
    for (const Expense& e : expenses) {
        // An amount that cannot be read (1e308, restored) shows as such and counts nowhere.
        if (!isReadableAmount(e.amount))
            continue;
        totals.total += e.amount;
        if (e.date >= monthStart && e.date < nextMonth)
            totals.thisMonth += e.amount;
        const auto it = position.constFind(e.category);
        if (it == position.cend()) {
            position.insert(e.category, qsizetype(sums.size()));
            sums.emplace_back(e.category, e.amount);
        } else {
            sums[size_t(*it)].second += e.amount;
        }
    }
    const std::pair<QString, double>* leader = nullptr;
    for (const auto& entry : sums)
        if (!leader || !(leader->second > entry.second))
            leader = &entry;
    if (leader)
        totals.topCategory = leader->first;
    return totals;
}

} // namespace selvano
