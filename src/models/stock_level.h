#pragma once

#include <QColor>
#include <QString>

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

// The pill text: "12 adet".
QString stockCountText(int stock);

} // namespace selvano
