#pragma once

#include "repositories/product_repository.h"
#include "services/file_service.h"

namespace selvano {

// Products. A photo that a product no longer uses is deleted once the row change succeeded.
class ProductService {
public:
    explicit ProductService(AppDatabase& db = AppDatabase::instance());

    QList<Product> getAllProducts();
    // The stored row as a list load reads it; None when no row has the id.
    std::optional<Product> getProductById(const QString& id);
    void addProduct(const Product& product);
    void updateProduct(const Product& product);
    void deleteProduct(const QString& id);
    // The row changes alone, for writes that may still be rolled back: each gives the photo
    // that the stored row no longer uses, to be deleted once the change is kept.
    std::optional<QString> updateProductRow(const Product& product);
    std::optional<QString> deleteProductRow(const QString& id);

private:
    ProductRepository m_repository;
    FileService m_files;
};

} // namespace selvano
