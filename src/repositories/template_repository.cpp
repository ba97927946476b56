#include "repositories/template_repository.h"

#include "database/database_helper.h"
#include "database/transaction_scope.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

namespace {

QString typeAndStatus(const TemplateText& text) {
    return text.type + QLatin1Char('/') + text.status;
}

void logSaved(const TemplateText& text) {
    logLine(QStringLiteral("Template saved successfully: ") + typeAndStatus(text));
}

void logFailed(const TemplateText& text) {
    logLine(QStringLiteral("Error saving template (") + typeAndStatus(text) +
            QStringLiteral("): ") + currentErrorText());
}

} // namespace

TemplateRepository::TemplateRepository(AppDatabase& db) : m_db(db) {}

void TemplateRepository::store(const TemplateText& text) const {
    insertRow(m_db.database(), "templates",
              {{"type", text.type}, {"status", text.status}, {"content", text.content}},
              ConflictRule::Replace);
}

void TemplateRepository::setTemplate(const QString& type, const QString& status,
                                     const QString& content) const {
    const TemplateText text{type, status, content};
    try {
        store(text);
        logSaved(text);
    } catch (...) {
        logFailed(text);
        throw;
    }
}

void TemplateRepository::setTemplates(const QList<TemplateText>& texts) const {
    const TemplateText* current = nullptr;
    try {
        TransactionScope transaction(m_db.database());
        for (const TemplateText& text : texts) {
            current = &text;
            store(text);
        }
        current = nullptr;
        transaction.commit();
    } catch (...) {
        if (current)
            logFailed(*current);
        else
            logLine(QStringLiteral("Error saving templates: ") + currentErrorText());
        throw;
    }
    // Only now: before the commit a later failure would have taken every text back.
    for (const TemplateText& text : texts)
        logSaved(text);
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
