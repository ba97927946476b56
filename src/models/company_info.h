#pragma once

#include "models/copy_with.h"

#include <QString>

#include <optional>

namespace selvano {

struct CompanyInfoChanges {
    std::optional<QString> name{};
    std::optional<QString> logo{};
    std::optional<QString> address{};
    std::optional<QString> phone{};
    std::optional<QString> taxInfo{};
    std::optional<double> kdvRate{};
    std::optional<double> receiptWidthMm{};
    std::optional<double> barcodeWidthMm{};
    std::optional<double> barcodeHeightMm{};
};

// The single company row. The default value is the one used before the database is read,
// when the row is missing or unreadable, and after a reset.
struct CompanyInfo {
    QString name;
    std::optional<QString> logo; // none or "" means no logo
    QString address;
    QString phone;
    QString taxInfo;
    double kdvRate = 20.0;
    double receiptWidthMm = 80.0;
    double barcodeWidthMm = 60.0;
    double barcodeHeightMm = 40.0;

    bool hasLogo() const { return logo && !logo->isEmpty(); }

    CompanyInfo copyWith(const CompanyInfoChanges& c) const {
        CompanyInfo i = *this;
        detail::take(i.name, c.name);
        detail::take(i.logo, c.logo);
        detail::take(i.address, c.address);
        detail::take(i.phone, c.phone);
        detail::take(i.taxInfo, c.taxInfo);
        detail::take(i.kdvRate, c.kdvRate);
        detail::take(i.receiptWidthMm, c.receiptWidthMm);
        detail::take(i.barcodeWidthMm, c.barcodeWidthMm);
        detail::take(i.barcodeHeightMm, c.barcodeHeightMm);
        return i;
    }
};

} // namespace selvano
