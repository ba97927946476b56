#include "services/product_service.h"

namespace selvano {

ProductService::ProductService(AppDatabase& db) : m_repository(db), m_files(db) {}

QList<Product> ProductService::getAllProducts() {
    return m_repository.getAllProducts();
}

void ProductService::addProduct(const Product& product) {
    m_repository.insertProduct(product);
}

void ProductService::updateProduct(const Product& product) {
    const std::optional<Product> stored = m_repository.getProductById(product.id);
    m_repository.updateProduct(product);
    if (stored && stored->imagePath && stored->imagePath != product.imagePath)
        m_files.deleteFile(*stored->imagePath);
}

void ProductService::deleteProduct(const QString& id) {
    const std::optional<Product> stored = m_repository.getProductById(id);
    m_repository.deleteProduct(id);
    if (stored && stored->imagePath)
        m_files.deleteFile(*stored->imagePath);
}

} // namespace selvano
