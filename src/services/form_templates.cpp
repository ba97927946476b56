#include "services/form_templates.h"

#include "database/database_helper.h"
#include "models/appointment_status.h"
#include "models/device_trade.h"
#include "models/quote_status.h"
#include "models/service_status.h"
#include "services/appointment_templates.h"
#include "services/quote_templates.h"

namespace selvano {

namespace {

template <class Record> QStringList fixedTokensOf(const TokenTable<Record>& table) {
    QStringList tokens;
    for (const auto& t : table.tokens)
        tokens << t.token;
    return tokens;
}

template <class Record>
FormTemplateTexts pageTexts(const TokenTable<Record>& table, const MessageTemplates& keys,
                            const QStringList& statuses) {
    FormTemplateTexts page;
    for (const QString& status : statuses)
        for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt})
            page.texts.append({kind, keys.key(kind, status)});
    page.fixedTokens = fixedTokensOf(table);
    page.customTokens = table.customTokens;
    return page;
}

QString token(const QString& name) {
    return QLatin1Char('{') + name + QLatin1Char('}');
}

// The field whose value fills the token, as fillTemplate goes: none when a fixed token takes
// it first; else the first field named so, or with that id where the page fills ids too.
const FormFieldDefinition* fieldFilling(const QString& text, const FormTemplateTexts& page,
                                        const QList<FormFieldDefinition>& fields) {
    if (page.fixedTokens.contains(text))
        return nullptr;
    for (const FormFieldDefinition& f : fields)
        if (token(f.fieldName) == text ||
            (page.customTokens == CustomFieldTokens::ByNameThenId && token(f.id) == text))
            return &f;
    return nullptr;
}

} // namespace

FormTemplateTexts serviceFormTemplateTexts() {
    return pageTexts(serviceTokenTable(), MessageTemplates::service(),
                     statusKeys(serviceStatuses()));
}

FormTemplateTexts appointmentFormTemplateTexts() {
    return pageTexts(appointmentTokenTable(), appointmentTemplates(),
                     statusKeys(appointmentStatuses()));
}

FormTemplateTexts quoteFormTemplateTexts() {
    FormTemplateTexts page;
    for (const QString& status : statusKeys(quoteStatuses()))
        for (QuoteText text : kQuoteTexts)
            page.texts.append({quoteTextKind(text), quoteTemplateKey(text, status)});
    page.fixedTokens = fixedTokensOf(quoteTokenTable());
    page.customTokens = quoteTokenTable().customTokens;
    return page;
}

FormTemplateTexts deviceTransactionFormTemplateTexts() {
    return pageTexts(deviceTransactionTokenTable(), MessageTemplates::deviceTransaction(),
                     {kTradePurchase, kTradeSale});
}

QList<TemplateText> textsFollowingRename(const FormTemplateTexts& page,
                                         const QList<FormFieldDefinition>& before,
                                         const FormFieldDefinition& renamed,
                                         const StoredTemplateRead& read) {
    const FormFieldDefinition* old = nullptr;
    for (const FormFieldDefinition& f : before)
        if (f.id == renamed.id) {
            old = &f;
            break;
        }
    if (!old || old->fieldName == renamed.fieldName)
        return {};
    const QString oldToken = token(old->fieldName);
    const QString newToken = token(renamed.fieldName);
    // Its id token fills the field whatever its name.
    if (page.customTokens == CustomFieldTokens::ByNameThenId && oldToken == token(renamed.id))
        return {};
    QList<FormFieldDefinition> after = before;
    for (FormFieldDefinition& f : after)
        if (f.id == renamed.id)
            f = renamed;
    const FormFieldDefinition* wasFilling = fieldFilling(oldToken, page, before);
    const FormFieldDefinition* willFill = fieldFilling(newToken, page, after);
    if (!wasFilling || wasFilling->id != renamed.id || !willFill || willFill->id != renamed.id)
        return {};

    QList<TemplateText> changed;
    for (const auto& [kind, key] : page.texts) {
        const QString type = templateKindName(kind);
        std::optional<QString> stored;
        try {
            stored = read(type, key);
        } catch (const BadValue&) {
            continue; // a text no page can read stays as it is stored
        }
        if (!stored || !stored->contains(oldToken))
            continue;
        QString text = *stored;
        text.replace(oldToken, newToken, Qt::CaseSensitive);
        changed.append({type, key, text});
    }
    return changed;
}

} // namespace selvano
