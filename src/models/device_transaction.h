#pragma once

#include "models/copy_with.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

struct DeviceTransactionChanges {
    std::optional<QString> type{};
    std::optional<QString> deviceType{};
    std::optional<QString> brand{};
    std::optional<QString> model{};
    std::optional<QString> serialNo{};
    std::optional<QString> physicalCondition{};
    std::optional<double> price{};
    std::optional<QString> notes{};
    std::optional<QStringList> photos{};
    std::optional<QString> customerName{};
    std::optional<QString> customerTc{};
    std::optional<QString> customerPhone{};
    std::optional<QString> customerAddress{};
    std::optional<QDateTime> date{};
    std::optional<JsonMap> extraFields{};
};

// A device bought from a customer ("alış") or sold to one ("satış").
struct DeviceTransaction {
    QString id;
    QString type;
    QString deviceType;
    QString brand;
    QString model;
    QString serialNo;
    QString physicalCondition;
    double price = 0;
    std::optional<QString> faultDescription;
    std::optional<QString> notes;
    QStringList photos;
    QString customerName;
    QString customerTc;
    QString customerPhone;
    std::optional<QString> customerEmail;
    QString customerAddress;
    QDateTime date;
    JsonMap extraFields;

    DeviceTransaction copyWith(const DeviceTransactionChanges& c) const {
        DeviceTransaction t = *this;
        detail::take(t.type, c.type);
        detail::take(t.deviceType, c.deviceType);
        detail::take(t.brand, c.brand);
        detail::take(t.model, c.model);
        detail::take(t.serialNo, c.serialNo);
        detail::take(t.physicalCondition, c.physicalCondition);
        detail::take(t.price, c.price);
        detail::take(t.notes, c.notes);
        detail::take(t.photos, c.photos);
        detail::take(t.customerName, c.customerName);
        detail::take(t.customerTc, c.customerTc);
        detail::take(t.customerPhone, c.customerPhone);
        detail::take(t.customerAddress, c.customerAddress);
        detail::take(t.date, c.date);
        detail::take(t.extraFields, c.extraFields);
        return t;
    }
};

} // namespace selvano
