#include "repositories/template_repository.h"

#include "database/database_helper.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

TemplateRepository::TemplateRepository(AppDatabase& db) : m_db(db) {}

void TemplateRepository::setTemplate(const QString& type, const QString& status,
                                     const QString& content) const {
    try {
        insertRow(m_db.database(), "templates",
                  {{"type", type}, {"status", status}, {"content", content}},
                  ConflictRule::Replace);
        logLine(QStringLiteral("Template saved successfully: ") + type + QLatin1Char('/') + status);
    } catch (...) {
        logLine(QStringLiteral("Error saving template (") + type + QLatin1Char('/') + status +
                QStringLiteral("): ") + currentErrorText());
        throw;
    }
}

std::optional<QString> TemplateRepository::getTemplate(const QString& type,
                                                       const QString& status) const {
    SQLite::Statement query(m_db.database(), "SELECT content FROM templates WHERE type = ? AND "
                                             "status = ? LIMIT 1");
    query.bind(1, type.toStdString());
    query.bind(2, status.toStdString());
    if (!query.executeStep())
        return std::nullopt;
    return RowReader(query).text("content");
}

} // namespace selvano
