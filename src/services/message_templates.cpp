#include "services/message_templates.h"

#include "models/device_trade.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"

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

MessageTemplates MessageTemplates::deviceTransaction() {
    MessageTemplates t;
    t.keyPrefix = QStringLiteral("device_");
    t.whatsappSuffix = QStringLiteral("_wa");
    t.receiptSuffix = QStringLiteral("_rc");
    return t;
}

const TokenTable<Device>& serviceTokenTable() {
    static const TokenTable<Device> table = [] {
        TokenTable<Device> t;
        // The fee and the cost as the program shows amounts ("1250,50").
        auto amount = [](const char* key) {
            return [k = QString::fromLatin1(key)](const Device& d) {
                return shownAmountText(d.extraFields.text(k));
            };
        };
        t.tokens = {
            {QStringLiteral("{musteri_adi}"), [](const Device& d) { return d.customerName; }},
            {QStringLiteral("{telefon}"), [](const Device& d) { return d.phone; }},
            {QStringLiteral("{aciklama}"), [](const Device& d) { return d.issue; }},
            {QStringLiteral("{ucret}"), amount("repairPrice")},
            {QStringLiteral("{gider}"), amount("partPrice")},
            {QStringLiteral("{ariza}"), [](const Device& d) { return d.issue; }, false},
            {QStringLiteral("{tamir_fiyati}"), amount("repairPrice"), false},
            {QStringLiteral("{parca_fiyati}"), amount("partPrice"), false},
            {QStringLiteral("{tarih}"), [](const Device& d) { return formatRecordDate(d.date); }},
        };
        t.customValues = [](const Device& d) { return d.extraFields; };
        t.customTokens = CustomFieldTokens::ByName;
        return t;
    }();
    return table;
}

const TokenTable<DeviceTransaction>& deviceTransactionTokenTable() {
    static const TokenTable<DeviceTransaction> table = [] {
        using T = DeviceTransaction;
        TokenTable<T> t;
        t.tokens = {
            {QStringLiteral("{musteri_adi}"), [](const T& r) { return r.customerName; }},
            {QStringLiteral("{telefon}"), [](const T& r) { return r.customerPhone; }},
            {QStringLiteral("{adres}"), [](const T& r) { return r.customerAddress; }},
            {QStringLiteral("{tc_kimlik}"), [](const T& r) { return r.customerTc; }},
            {QStringLiteral("{fiziksel_durum}"), [](const T& r) { return r.physicalCondition; }},
            {QStringLiteral("{islem_turu}"), [](const T& r) { return tradeDealName(r.type); }},
            {QStringLiteral("{satis_fiyati}"),
             [](const T& r) {
                 return r.type == kTradeSale ? AppUtils::formatStoredCurrency(r.price) : QString();
             }},
            {QStringLiteral("{alis_fiyati}"),
             [](const T& r) {
                 if (r.type == kTradePurchase)
                     return AppUtils::formatStoredCurrency(r.price);
                 const QString stored = r.extraFields.text(QStringLiteral("buyPrice"));
                 return stored.isEmpty() ? QString() : AppUtils::formatStoredCurrency(stored);
             }},
            {QStringLiteral("{tarih}"), [](const T& r) { return formatDay(r.date); }},
            {QStringLiteral("{notlar}"), [](const T& r) { return r.notes.value_or(QString()); }},
            {QStringLiteral("{fotograf1}"), [](const T& r) { return r.photos.value(0); }},
            {QStringLiteral("{fotograf2}"), [](const T& r) { return r.photos.value(1); }},
            {QStringLiteral("{fiyat}"),
             [](const T& r) { return AppUtils::formatStoredCurrency(r.price); }, false},
            {QStringLiteral("{cihaz_marka_model}"), [](const T&) { return QString(); }, false},
        };
        t.customValues = [](const T& r) { return r.extraFields; };
        t.customTokens = CustomFieldTokens::ByNameThenId;
        return t;
    }();
    return table;
}

QList<FormFieldDefinition> deviceTransactionChipFields(const QList<FormFieldDefinition>& fields) {
    FieldSelect chips;
    chips.excludedIds = deviceTradeColumnIds();
    return chips.apply(fields);
}

} // namespace selvano
