#pragma once

#include "models/form_field_definition.h"
#include "repositories/template_repository.h"
#include "services/message_templates.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace selvano {

// The stored texts of the page that fills a form's custom fields into its templates: every
// kind and key the page reads, the tokens it fills before the custom fields, and whether it
// also fills a field's id token.
struct FormTemplateTexts {
    QList<std::pair<TemplateKind, QString>> texts;
    QStringList fixedTokens;
    CustomFieldTokens customTokens = CustomFieldTokens::ByName;
};
// The service page: both kinds under each of its four status keys.
FormTemplateTexts serviceFormTemplateTexts();
// The appointments page: both kinds under "appointment_" + each of its four status keys.
FormTemplateTexts appointmentFormTemplateTexts();
// The quotes page: its three texts under each of its four status keys.
FormTemplateTexts quoteFormTemplateTexts();
// The device buy-and-sell page: both kinds for each of the two types.
FormTemplateTexts deviceTransactionFormTemplateTexts();

// Reads one stored text; none when nothing is stored.
using StoredTemplateRead =
    std::function<std::optional<QString>(const QString& type, const QString& key)>;

// The page's stored texts that follow a field's rename: each holding "{old name}" with it
// turned into "{new name}". Only where the old token filled the renamed field and the new one
// fills it: a token that a fixed token or an earlier field of that name takes stays, and so
// does every text when the field's id token fills it anyway. `before` is the form's fields as
// stored, `renamed` the field as it is stored next.
QList<TemplateText> textsFollowingRename(const FormTemplateTexts& page,
                                         const QList<FormFieldDefinition>& before,
                                         const FormFieldDefinition& renamed,
                                         const StoredTemplateRead& read);

} // namespace selvano
