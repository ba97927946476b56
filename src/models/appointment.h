#pragma once

#include "models/copy_with.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

struct AppointmentChanges {
    std::optional<QString> customerName{};
    std::optional<QString> phone{};
    std::optional<QString> issueDescription{};
    std::optional<QDateTime> appointmentDate{};
    std::optional<QString> appointmentTime{};
    std::optional<int> estimatedDuration{};
    std::optional<QString> status{};
    std::optional<QString> notes{};
    std::optional<JsonMap> extraFields{};
};

struct Appointment {
    QString id;
    QString customerName;
    QString phone;
    QString deviceType;
    QString brand;
    QString model;
    QString issueDescription;
    QDateTime appointmentDate;
    QString appointmentTime; // "HH:mm"
    int estimatedDuration = 60;
    QString status;
    QString notes;
    QDateTime createdDate;
    JsonMap extraFields;

    Appointment copyWith(const AppointmentChanges& c) const {
        Appointment a = *this;
        detail::take(a.customerName, c.customerName);
        detail::take(a.phone, c.phone);
        detail::take(a.issueDescription, c.issueDescription);
        detail::take(a.appointmentDate, c.appointmentDate);
        detail::take(a.appointmentTime, c.appointmentTime);
        detail::take(a.estimatedDuration, c.estimatedDuration);
        detail::take(a.status, c.status);
        detail::take(a.notes, c.notes);
        detail::take(a.extraFields, c.extraFields);
        return a;
    }
};

} // namespace selvano
