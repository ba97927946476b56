#pragma once

#include "models/copy_with.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

// The keys a quote's extra fields hold besides the custom values: the fee and the cost as
// typed.
namespace quote_keys {
inline const QString kFee = QStringLiteral("fee");
inline const QString kPartPrice = QStringLiteral("partPrice");
} // namespace quote_keys

struct QuoteChanges {
    std::optional<QString> customerName{};
    std::optional<QString> phone{};
    std::optional<QDateTime> quoteDate{};
    std::optional<QDateTime> validUntil{};
    std::optional<QString> service{};
    std::optional<QString> notes{};
    std::optional<QString> status{};
    std::optional<JsonMap> extraFields{};
};

struct Quote {
    QString id;
    QString customerName;
    QString phone;
    QDateTime quoteDate;
    std::optional<QDateTime> validUntil;
    QString service;
    QString notes;
    QString status = QStringLiteral("taslak");
    QDateTime createdDate;
    JsonMap extraFields;

    Quote copyWith(const QuoteChanges& c) const {
        Quote q = *this;
        detail::take(q.customerName, c.customerName);
        detail::take(q.phone, c.phone);
        detail::take(q.quoteDate, c.quoteDate);
        detail::take(q.validUntil, c.validUntil);
        detail::take(q.service, c.service);
        detail::take(q.notes, c.notes);
        detail::take(q.status, c.status);
        detail::take(q.extraFields, c.extraFields);
        return q;
    }
};

} // namespace selvano
