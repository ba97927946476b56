#pragma once

#include "repositories/product_category_repository.h"

namespace selvano {

class ProductCategoryService {
public:
    explicit ProductCategoryService(AppDatabase& db = AppDatabase::instance());

    QStringList getAllCategories();  // never fails
    QStringList readAllCategories(); // fails (not logged) when the table cannot be read
    void addCategory(const QString& category);
    void removeCategory(const QString& category);

private:
    ProductCategoryRepository m_repository;
};

} // namespace selvano
