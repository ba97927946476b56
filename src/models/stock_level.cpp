#include "models/stock_level.h"

#include "constants/palette.h"

namespace selvano {

const StockLevel& stockLevelOf(int stock) {
    // Material red, yellow and green with their 100 and 800 shades.
    static const StockLevel low{QStringLiteral("low"), material::kRed, 0xFFFFCDD2, 0xFFC62828};
    static const StockLevel medium{QStringLiteral("medium"), 0xFFFFEB3B, 0xFFFFF9C4, 0xFFF9A825};
    static const StockLevel high{QStringLiteral("high"), material::kGreen, 0xFFC8E6C9, 0xFF2E7D32};
    if (stock <= 20)
        return low;
    return stock <= 50 ? medium : high;
}

int stockFromStored(qint64 stored) {
    return stored > std::numeric_limits<int>::max() || stored <= kUnreadableStock ? kUnreadableStock
                                                                                  : int(stored);
}

QString stockNumberText(int stock) {
    return stock == kUnreadableStock ? QStringLiteral("Okunamadı") : QString::number(stock);
}

QString stockCountText(int stock) {
    return stock == kUnreadableStock ? stockNumberText(stock)
                                     : QString::number(stock) + QStringLiteral(" adet");
}

} // namespace selvano
