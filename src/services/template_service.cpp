#include "services/template_service.h"

namespace selvano {

TemplateService::TemplateService(AppDatabase& db) : m_repository(db) {}

void TemplateService::setTemplate(const QString& type, const QString& status,
                                  const QString& content) {
    m_repository.setTemplate(type, status, content);
}

void TemplateService::setTemplates(const QList<TemplateText>& texts) {
    m_repository.setTemplates(texts);
}

std::optional<QString> TemplateService::getTemplate(const QString& type, const QString& status) {
    return m_repository.getTemplate(type, status);
}

} // namespace selvano
