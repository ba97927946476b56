#include "repositories/product_category_repository.h"

#include "database/database_helper.h"
#include "repositories/record_table.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

ProductCategoryRepository::ProductCategoryRepository(AppDatabase& db) : m_db(db) {}

QStringList ProductCategoryRepository::getAllCategories() const {
    try {
        return readAllCategories();
    } catch (...) {
        logLine(QStringLiteral("Error loading product categories: ") + currentErrorText());
        return {};
    }
}

QStringList ProductCategoryRepository::readAllCategories() const {
    SQLite::Statement query(m_db.database(),
                            "SELECT id, category FROM product_categories ORDER BY category ASC");
    const RowReader row(query);
    QStringList categories;
    while (query.executeStep()) {
        try {
            categories << row.text("category");
        } catch (const BadValue& e) {
            logLine(QStringLiteral("Row of product_categories left out (id ") + row.idForLog() +
                    QStringLiteral("): ") + QString::fromUtf8(e.what()));
            UnreadRowsReport::add({.leftOut = 1});
        }
    }
    logLine(QStringLiteral("Loaded %1 product categories from database").arg(categories.size()));
    return categories;
}

void ProductCategoryRepository::addCategory(const QString& category) const {
    try {
        insertRow(m_db.database(), "product_categories", {{"category", category}},
                  ConflictRule::Ignore);
        logLine(QStringLiteral("Product category added successfully: ") + category);
    } catch (...) {
        logLine(QStringLiteral("Error adding product category (") + category +
                QStringLiteral("): ") + currentErrorText());
        throw;
    }
}

void ProductCategoryRepository::removeCategory(const QString& category) const {
    SQLite::Statement statement(m_db.database(),
                                "DELETE FROM product_categories WHERE category = ?");
    statement.bind(1, category.toStdString());
    statement.exec();
}

} // namespace selvano
