#pragma once

#include "database/app_database.h"

#include <QStringList>

namespace selvano {

// Product category names, handled by name only.
class ProductCategoryRepository {
public:
    explicit ProductCategoryRepository(AppDatabase& db = AppDatabase::instance());

    // Ascending text order (upper case before lower case); never fails.
    QStringList getAllCategories() const;
    // A name already present is left alone.
    void addCategory(const QString& category) const;
    void removeCategory(const QString& category) const;

private:
    AppDatabase& m_db;
};

} // namespace selvano
