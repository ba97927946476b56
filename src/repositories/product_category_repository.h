#pragma once

#include "database/app_database.h"

#include <QStringList>

namespace selvano {

// Product category names, handled by name only.
class ProductCategoryRepository {
public:
    explicit ProductCategoryRepository(AppDatabase& db = AppDatabase::instance());

    // Ascending text order (upper case before lower case); never fails: a failure is logged
    // and gives no categories.
    QStringList getAllCategories() const;
    // The same read, but a failure is passed on (not logged). A row whose name is no text is
    // left out alone and logged in both.
    QStringList readAllCategories() const;
    // A name already present is left alone.
    void addCategory(const QString& category) const;
    void removeCategory(const QString& category) const;

private:
    AppDatabase& m_db;
};

} // namespace selvano
