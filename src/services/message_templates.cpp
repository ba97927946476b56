#include "services/message_templates.h"

namespace selvano {

QString templateKindName(TemplateKind kind) {
    return kind == TemplateKind::Whatsapp ? QStringLiteral("whatsapp") : QStringLiteral("receipt");
}

QString templateKey(const QString& statusOrType, const QString& prefix, const QString& suffix) {
    return prefix + statusOrType + suffix;
}

QString fillTemplate(const QString& text, const QList<TokenValue>& fixedTokens,
                     const QList<FormFieldDefinition>& customFields, const JsonMap& values,
                     CustomFieldTokens mode) {
    QString result = text;
    // Sequential on purpose: a value put in for one token is searched for the later ones.
    for (const auto& t : fixedTokens)
        if (!t.token.isEmpty())
            result.replace(t.token, t.value, Qt::CaseSensitive);
    for (const auto& field : customFields) {
        const QString value = values.text(field.id);
        result.replace(QStringLiteral("{") + field.fieldName + QStringLiteral("}"), value,
                       Qt::CaseSensitive);
        if (mode == CustomFieldTokens::ByNameThenId)
            result.replace(QStringLiteral("{") + field.id + QStringLiteral("}"), value,
                           Qt::CaseSensitive);
    }
    return result;
}

QString MessageTemplates::key(TemplateKind kind, const QString& statusOrType) const {
    return templateKey(statusOrType, keyPrefix,
                       kind == TemplateKind::Whatsapp ? whatsappSuffix : receiptSuffix);
}

QString MessageTemplates::textOr(TemplateKind kind, const std::optional<QString>& stored) const {
    if (stored)
        return *stored;
    const auto& fallback = kind == TemplateKind::Whatsapp ? whatsappDefault : receiptDefault;
    return fallback.value_or(QString());
}

MessageTemplates MessageTemplates::service() {
    MessageTemplates t;
    t.whatsappDefault = QStringLiteral("{musteri_adi} cihazınız hakkında bilgi.");
    t.receiptDefault = QStringLiteral("{musteri_adi} cihazınız için fiş bilgisi.");
    return t;
}

QString formatRecordDate(const QDateTime& date) {
    const QDate d = date.date();
    return QStringLiteral("%1.%2.%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

const TokenTable<Device>& serviceTokenTable() {
    static const TokenTable<Device> table = [] {
        TokenTable<Device> t;
        auto extra = [](const char* key) {
            return
                [k = QString::fromLatin1(key)](const Device& d) { return d.extraFields.text(k); };
        };
        t.tokens = {
            {QStringLiteral("{musteri_adi}"), [](const Device& d) { return d.customerName; }},
            {QStringLiteral("{telefon}"), [](const Device& d) { return d.phone; }},
            {QStringLiteral("{aciklama}"), [](const Device& d) { return d.issue; }},
            {QStringLiteral("{ucret}"), extra("repairPrice")},
            {QStringLiteral("{gider}"), extra("partPrice")},
            {QStringLiteral("{ariza}"), [](const Device& d) { return d.issue; }, false},
            {QStringLiteral("{tamir_fiyati}"), extra("repairPrice"), false},
            {QStringLiteral("{parca_fiyati}"), extra("partPrice"), false},
            {QStringLiteral("{tarih}"), [](const Device& d) { return formatRecordDate(d.date); }},
        };
        t.customValues = [](const Device& d) { return d.extraFields; };
        t.customTokens = CustomFieldTokens::ByName;
        return t;
    }();
    return table;
}

} // namespace selvano
