#pragma once

#include <QColor>
#include <QString>

#include <limits>

namespace selvano {

// How well a product is stocked, as the stock table's pill and the sales grid's badge show it:
// 20 or less is low (red), 21 to 50 medium (yellow), 51 or more high (green).
struct StockLevel {
    QString key;    // "low", "medium", "high"
    QRgb color;     // the level's colour
    QRgb lightTint; // a light shade of it, behind the text
    QRgb darkTint;  // a dark shade of it, for the text
};

const StockLevel& stockLevelOf(int stock);

// The low-stock filter keeps products with a stock below this.
inline constexpr int kLowStockBelow = 5;

// A stored stock that no product's stock can hold (restored or foreign data, 2^63 − 1): kept
// as this mark and shown as unreadable, never as the number a cast would make of it (-1).
inline constexpr int kUnreadableStock = std::numeric_limits<int>::min();
int stockFromStored(qint64 stored);

// The stock as a number ("12"), or "Okunamadı" for kUnreadableStock.
QString stockNumberText(int stock);
// The pill text: "12 adet", or "Okunamadı".
QString stockCountText(int stock);

} // namespace selvano
