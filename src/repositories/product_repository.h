#pragma once

#include "models/product.h"
#include "repositories/record_table.h"

namespace selvano {

// Products by name, in character-code order.
class ProductRepository {
public:
    explicit ProductRepository(AppDatabase& db = AppDatabase::instance());

    QList<Product> getAllProducts() const; // never fails: empty list, failure logged
    void insertProduct(const Product& product) const;
    void updateProduct(const Product& product) const;
    void deleteProduct(const QString& id) const;
    std::optional<Product> getProductById(const QString& id) const;
    // Id, name and barcode (nothing else is read) of every product whose barcode holds the
    // text, in the list's order; a value of another kind is read as text. Throws on failure.
    QList<Product> productsWithBarcodeContaining(const QString& text) const;

private:
    static SqlRow toRow(const Product& product);
    static Product fromRow(const RowReader& row);

    AppDatabase& m_db;
    RecordTable<Product> m_table;
};

} // namespace selvano
