#include "services/product_category_service.h"

namespace selvano {

ProductCategoryService::ProductCategoryService(AppDatabase& db) : m_repository(db) {}

QStringList ProductCategoryService::getAllCategories() {
    return m_repository.getAllCategories();
}

QStringList ProductCategoryService::readAllCategories() {
    return m_repository.readAllCategories();
}

void ProductCategoryService::addCategory(const QString& category) {
    m_repository.addCategory(category);
}

void ProductCategoryService::removeCategory(const QString& category) {
    m_repository.removeCategory(category);
}

} // namespace selvano
