#pragma once

#include "database/app_database.h"

#include <QList>
#include <QString>

#include <optional>

namespace selvano {

// One stored text: its type ("receipt", "whatsapp"), status key and content.
struct TemplateText {
    QString type;
    QString status;
    QString content;
};

// Stored message and receipt texts, one per type ("receipt", "whatsapp") and status key.
class TemplateRepository {
public:
    explicit TemplateRepository(AppDatabase& db = AppDatabase::instance());

    // Replaces any text stored for the same type and status.
    void setTemplate(const QString& type, const QString& status, const QString& content) const;
    // Replaces every text in one transaction: all of them are stored, or none when one fails.
    void setTemplates(const QList<TemplateText>& texts) const;
    std::optional<QString> getTemplate(const QString& type, const QString& status) const;

private:
    // One text, not logged; throws the database's failure.
    void store(const TemplateText& text) const;

    AppDatabase& m_db;
};

} // namespace selvano
