#pragma once

#include "repositories/template_repository.h"

namespace selvano {

class TemplateService {
public:
    explicit TemplateService(AppDatabase& db = AppDatabase::instance());

    void setTemplate(const QString& type, const QString& status, const QString& content);
    void setTemplates(const QList<TemplateText>& texts);
    std::optional<QString> getTemplate(const QString& type, const QString& status);

private:
    TemplateRepository m_repository;
};

} // namespace selvano
