#include "services/stock_entry.h"

#include "utils/app_error.h"
#include "utils/app_utils.h"

#include <algorithm>

namespace selvano {

bool ProductEntry::complete() const {
    return !name.isEmpty() && !category.isEmpty() && !buyPrice.isEmpty() && !sellPrice.isEmpty() &&
           !stock.isEmpty() && !barcode.isEmpty();
}

Product ProductEntry::applyTo(const Product& base) const {
    return base.copyWith({.name = name,
                          .category = category,
                          .buyPrice = parseProductPrice(buyPrice),
                          .sellPrice = parseProductPrice(sellPrice),
                          .stock = parseProductStock(stock),
                          .barcode = barcode});
}

double parseProductPrice(const QString& text) {
    const std::optional<double> price = parseFiniteDecimal(text);
    if (!price)
        throw AppError(QStringLiteral("Geçersiz fiyat: ") + text);
    return *price;
}

int parseProductStock(const QString& text) {
    bool ok = false;
    const int stock = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("Geçersiz stok miktarı: ") + text);
    return stock;
}

QString StockAddition::problemText() const {
    switch (kind) {
    case Kind::NotWhole:
        return QStringLiteral("Geçerli bir tam sayı girin");
    case Kind::TooLarge:
        return QStringLiteral("Bu miktar eklenemez: stok en fazla ") + QString::number(kMaxStock) +
               QStringLiteral(" olabilir");
    default:
        return {};
    }
}

StockAddition readStockAddition(const QString& text, int shownStock) {
    StockAddition result;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return result;
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    if (i == t.size()) {
        result.kind = StockAddition::Kind::NotWhole;
        return result;
    }
    // Read as far as a 64-bit number goes; beyond that the quantity is too large anyway.
    constexpr qint64 kCap = qint64(1) << 40;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < u'0' || c > u'9') {
            result.kind = StockAddition::Kind::NotWhole;
            return result;
        }
        value = std::min(kCap, value * 10 + (c.unicode() - u'0'));
    }
    if (negative || value == 0) {
        result.kind = StockAddition::Kind::NotPositive;
        return result;
    }
    result.quantity = value;
    if (qint64(shownStock) + value > kMaxStock) {
        result.kind = StockAddition::Kind::TooLarge;
        return result;
    }
    result.kind = StockAddition::Kind::Add;
    result.newStock = int(shownStock + value);
    return result;
}

} // namespace selvano
