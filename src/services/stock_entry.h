#pragma once

#include "models/product.h"
#include "utils/app_utils.h"

#include <QString>

#include <limits>

namespace selvano {

// The largest stock a product can hold (its stock is a whole number of this size).
inline constexpr int kMaxStock = std::numeric_limits<int>::max();
// A stock as the add card and the edit dialog take it: a whole number from 0 to kMaxStock
// ("1.000" is 1000); "-5" is refused, never stored as 5.
inline NumberRule stockRule() {
    return wholeNumberRule(0, kMaxStock);
}

// A quantity the add-stock dialog takes before it is added to the stock: a whole number from 1
// up to a limit far past kMaxStock, so that a larger one is told apart as too large.
NumberRule stockAdditionRule();

// The texts of a product as the stock page's add card and edit dialog hold them.
struct ProductEntry {
    QString name;
    QString category; // empty: none chosen
    QString buyPrice;
    QString sellPrice;
    QString stock;
    QString barcode;

    // base with these values: name, category and barcode as typed, the prices and the stock
    // read as the user meant them (readTypedNumber); the id, description and photo stay
    // base's. Throws AppError with the input's problem when a price or the stock is refused.
    Product applyTo(const Product& base) const;
};

// A typed price (what: "Alış Fiyatı") as an amount; throws AppError with its problem.
double parseProductPrice(const QString& text, const QString& what);
// A typed stock under stockRule(); throws AppError with its problem.
int parseProductStock(const QString& text);

// What the add-stock dialog's "Ekle" makes of the typed quantity, added to the stock it shows.
struct StockAddition {
    enum class Kind {
        Empty,       // nothing typed: nothing happens
        NotWhole,    // not a whole number: nothing is stored
        NotPositive, // 0 or less: nothing is stored
        TooLarge,    // the new stock would pass kMaxStock: nothing is stored
        Unreadable,  // the stock shown could not be read: nothing can be added to it
        Add,
    };
    Kind kind = Kind::Empty;
    qint64 quantity = 0; // for Add and TooLarge (as far as it can be told)
    int newStock = 0;    // for Add

    // The reason shown under the input for NotWhole, NotPositive and TooLarge; empty otherwise.
    QString problemText() const;
};
// The text as readTypedNumber reads a whole number ("1.000" is 1000).
StockAddition readStockAddition(const QString& text, int shownStock);

} // namespace selvano
