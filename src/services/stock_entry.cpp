#include "services/stock_entry.h"

#include "models/stock_level.h"

#include <algorithm>
#include <limits>

namespace selvano {

Product ProductEntry::applyTo(const Product& base) const {
    return base.copyWith({.name = name,
                          .category = category,
                          .buyPrice = parseProductPrice(buyPrice, QStringLiteral("Alış Fiyatı")),
                          .sellPrice = parseProductPrice(sellPrice, QStringLiteral("Satış Fiyatı")),
                          .stock = parseProductStock(stock),
                          .barcode = barcode});
}

double parseProductPrice(const QString& text, const QString& what) {
    return requireAmount(text, what);
}

int parseProductStock(const QString& text) {
    return int(requireNumber(text, QStringLiteral("Stok"), stockRule()));
}

QString StockAddition::problemText() const {
    switch (kind) {
    case Kind::NotWhole:
        return QStringLiteral("Geçerli bir tam sayı girin (örnek: 12)");
    case Kind::NotPositive:
        return QStringLiteral("Eklenecek miktar en az 1 olmalı");
    case Kind::TooLarge:
        return QStringLiteral("Bu miktar eklenemez: stok en fazla ") + QString::number(kMaxStock) +
               QStringLiteral(" olabilir");
    case Kind::Unreadable:
        return QStringLiteral("Mevcut stok okunamadı: stoğu ürünü düzenleyerek girin");
    default:
        return {};
    }
}

namespace {
constexpr double kMaxAddition = double(qint64(1) << 40);
}

NumberRule stockAdditionRule() {
    return wholeNumberRule(1, kMaxAddition);
}

StockAddition readStockAddition(const QString& text, int shownStock) {
    StockAddition result;
    // A quantity past the largest stock is told apart below.
    const TypedNumber typed = readTypedNumber(text, stockAdditionRule());
    switch (typed.problem) {
    case NumberProblem::Empty:
        return result;
    case NumberProblem::BelowMin:
        result.kind = StockAddition::Kind::NotPositive;
        return result;
    case NumberProblem::None:
    case NumberProblem::AboveMax:
        if (shownStock == kUnreadableStock) {
            result.kind = StockAddition::Kind::Unreadable;
            return result;
        }
        break;
    default:
        result.kind = StockAddition::Kind::NotWhole;
        return result;
    }
    result.quantity = qint64(typed.ok() ? typed.value : kMaxAddition);
    if (!typed.ok() || double(shownStock) + typed.value > double(kMaxStock)) {
        result.kind = StockAddition::Kind::TooLarge;
        return result;
    }
    result.kind = StockAddition::Kind::Add;
    result.newStock = int(shownStock + result.quantity);
    return result;
}

} // namespace selvano
