#pragma once

#include "models/copy_with.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano {

struct DeviceChanges {
    std::optional<QString> customerName{};
    std::optional<QString> phone{};
    std::optional<QString> issue{};
    std::optional<QString> status{};
    std::optional<QDateTime> date{};
    std::optional<JsonMap> extraFields{};
};

// A service job: a customer's device taken in for service.
struct Device {
    QString id;
    QString customerName;
    QString phone;
    std::optional<QString> address;
    QString deviceType;
    QString brand;
    QString model;
    QString serialNo;
    QString issue;
    QStringList photos;
    bool warranty = false;
    QString status;
    QDateTime date;
    QStringList notes;
    JsonMap extraFields;

    Device copyWith(const DeviceChanges& c) const {
        Device d = *this;
        detail::take(d.customerName, c.customerName);
        detail::take(d.phone, c.phone);
        detail::take(d.issue, c.issue);
        detail::take(d.status, c.status);
        detail::take(d.date, c.date);
        detail::take(d.extraFields, c.extraFields);
        return d;
    }
};

} // namespace selvano
