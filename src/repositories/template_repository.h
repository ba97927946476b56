#pragma once

#include "database/app_database.h"

#include <QString>

#include <optional>

namespace selvano {

// Stored message and receipt texts, one per type ("receipt", "whatsapp") and status key.
class TemplateRepository {
public:
    explicit TemplateRepository(AppDatabase& db = AppDatabase::instance());

    // Replaces any text stored for the same type and status.
    void setTemplate(const QString& type, const QString& status, const QString& content) const;
    std::optional<QString> getTemplate(const QString& type, const QString& status) const;

private:
    AppDatabase& m_db;
};

} // namespace selvano
