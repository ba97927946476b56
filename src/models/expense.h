#pragma once

#include "models/copy_with.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

struct ExpenseChanges {
    std::optional<QString> category{};
    std::optional<double> amount{};
    std::optional<QDateTime> date{};
    std::optional<QString> description{};
    std::optional<QString> note{};
};

struct Expense {
    QString id;
    QString category;
    double amount = 0;
    QDateTime date;
    QString description;
    std::optional<QString> documentPath;
    std::optional<QString> note;

    Expense copyWith(const ExpenseChanges& c) const {
        Expense e = *this;
        detail::take(e.category, c.category);
        detail::take(e.amount, c.amount);
        detail::take(e.date, c.date);
        detail::take(e.description, c.description);
        detail::take(e.note, c.note);
        return e;
    }
};

} // namespace selvano
