#pragma once

#include "models/copy_with.h"

#include <QString>

#include <optional>

namespace selvano {

struct ProductChanges {
    std::optional<QString> name{};
    std::optional<QString> category{};
    std::optional<double> buyPrice{};
    std::optional<double> sellPrice{};
    std::optional<int> stock{};
    std::optional<QString> barcode{};
    std::optional<QString> imagePath{};
};

struct Product {
    QString id;
    QString name;
    QString category;
    double buyPrice = 0;
    double sellPrice = 0;
    int stock = 0;
    QString barcode;
    std::optional<QString> description;
    std::optional<QString> imagePath;

    Product copyWith(const ProductChanges& c) const {
        Product p = *this;
        detail::take(p.name, c.name);
        detail::take(p.category, c.category);
        detail::take(p.buyPrice, c.buyPrice);
        detail::take(p.sellPrice, c.sellPrice);
        detail::take(p.stock, c.stock);
        detail::take(p.barcode, c.barcode);
        detail::take(p.imagePath, c.imagePath);
        return p;
    }
};

} // namespace selvano
