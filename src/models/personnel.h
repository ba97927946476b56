#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace selvano {

struct Personnel {
    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> title;
    std::optional<QString> photoPath;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    bool isActive = true;

    // Takes every value on each call: phone, title and endDate are set as passed (nullopt
    // clears them); nullopt as photoPath or startDate keeps the current value.
    Personnel copyWith(const QString& newName, const std::optional<QString>& newPhone,
                       const std::optional<QString>& newTitle,
                       const std::optional<QString>& newPhotoPath,
                       const std::optional<QDateTime>& newStartDate,
                       const std::optional<QDateTime>& newEndDate, bool newIsActive) const {
        Personnel p = *this;
        p.name = newName;
        p.phone = newPhone;
        p.title = newTitle;
        if (newPhotoPath)
            p.photoPath = newPhotoPath;
        if (newStartDate)
            p.startDate = newStartDate;
        p.endDate = newEndDate;
        p.isActive = newIsActive;
        return p;
    }
};

} // namespace selvano
