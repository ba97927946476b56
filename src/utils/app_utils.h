#pragma once

#include <QString>

namespace selvano {

struct AppUtils {
    // "₺" + the amount with two decimals and a decimal comma, no thousands separator.
    static QString formatCurrency(double amount);
};

} // namespace selvano
