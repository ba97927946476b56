#pragma once

#include "models/product.h"

#include <QString>

#include <limits>

namespace selvano {

// The largest stock a product can hold (its stock is a whole number of this size).
inline constexpr int kMaxStock = std::numeric_limits<int>::max();

// The texts of a product as the stock page's add card and edit dialog hold them.
struct ProductEntry {
    QString name;
    QString category; // empty: none chosen
    QString buyPrice;
    QString sellPrice;
    QString stock;
    QString barcode;

    // Every text holds something (blanks count) and a category is chosen.
    bool complete() const;
    // base with these values: name, category and barcode as typed, the prices and the stock
    // read as numbers; the id, description and photo stay base's. Throws AppError when a
    // price or the stock cannot be read.
    Product applyTo(const Product& base) const;
};

// A price text as a finite number; throws AppError("Geçersiz fiyat: " + text) otherwise.
double parseProductPrice(const QString& text);
// A stock text as a whole number a product can hold; throws AppError("Geçersiz stok
// miktarı: " + text) otherwise.
int parseProductStock(const QString& text);

// What the add-stock dialog's "Ekle" makes of the typed quantity, added to the stock it shows.
struct StockAddition {
    enum class Kind {
        Empty,       // nothing typed: nothing happens
        NotWhole,    // not a whole number: nothing is stored
        NotPositive, // 0 or less: nothing happens
        TooLarge,    // the new stock would pass kMaxStock: nothing is stored
        Add,
    };
    Kind kind = Kind::Empty;
    qint64 quantity = 0; // for Add and TooLarge (as far as it can be told)
    int newStock = 0;    // for Add

    // The reason shown under the input for NotWhole and TooLarge; empty otherwise.
    QString problemText() const;
};
// The text trimmed, an optional sign and ASCII digits.
StockAddition readStockAddition(const QString& text, int shownStock);

} // namespace selvano
