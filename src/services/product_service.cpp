#include "services/product_service.h"

namespace selvano {

ProductService::ProductService(AppDatabase& db) : m_repository(db), m_files(db) {}

QList<Product> ProductService::getAllProducts() {
    return m_repository.getAllProducts();
}

std::optional<Product> ProductService::getProductById(const QString& id) {
    return m_repository.getProductById(id);
}

void ProductService::addProduct(const Product& product) {
    m_repository.insertProduct(product);
}

void ProductService::updateProduct(const Product& product) {
    if (const auto unused = updateProductRow(product))
        m_files.deleteFile(*unused);
}

void ProductService::deleteProduct(const QString& id) {
    if (const auto unused = deleteProductRow(id))
        m_files.deleteFile(*unused);
}

std::optional<QString> ProductService::updateProductRow(const Product& product) {
    const std::optional<Product> stored = m_repository.getProductById(product.id);
    m_repository.updateProduct(product);
    if (stored && stored->imagePath && stored->imagePath != product.imagePath)
        return stored->imagePath;
    return std::nullopt;
}

std::optional<QString> ProductService::deleteProductRow(const QString& id) {
    const std::optional<Product> stored = m_repository.getProductById(id);
    m_repository.deleteProduct(id);
    return stored ? stored->imagePath : std::nullopt;
}

} // namespace selvano
