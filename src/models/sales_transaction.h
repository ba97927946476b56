#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

// One sold product line; the lines of one sale share date and payment type. Never changed.
struct SalesTransaction {
    QString id;
    QString productId;
    QString productName;
    int quantity = 0;
    double buyPrice = 0;
    double sellPrice = 0;
    QDateTime date;
    std::optional<QString> paymentType;
    double discountAmount = 0;
    bool kdvApplied = false;
    double kdvRate = 0;
    double kdvAmount = 0;
    double totalWithKdv = 0;
};

} // namespace selvano
