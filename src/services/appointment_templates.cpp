#include "services/appointment_templates.h"

#include "models/appointment_fields.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"

namespace selvano {

MessageTemplates appointmentTemplates() {
    MessageTemplates t;
    t.keyPrefix = QStringLiteral("appointment_");
    return t;
}

const TokenTable<Appointment>& appointmentTokenTable() {
    static const TokenTable<Appointment> table = [] {
        using A = Appointment;
        TokenTable<A> t;
        // The fee and the cost as the program shows amounts ("1250,50").
        const auto amount = [](const char* key) {
            return [k = QString::fromLatin1(key)](const A& a) {
                return shownAmountText(a.extraFields.text(k));
            };
        };
        t.tokens = {
            {QStringLiteral("{musteri_adi}"), [](const A& a) { return a.customerName; }},
            {QStringLiteral("{telefon}"), [](const A& a) { return a.phone; }},
            {QStringLiteral("{islem}"), [](const A& a) { return a.issueDescription; }},
            {QStringLiteral("{aciklama}"), [](const A& a) { return a.notes; }},
            {QStringLiteral("{randevu_tarihi}"),
             [](const A& a) { return formatRecordDate(a.appointmentDate); }},
            {QStringLiteral("{randevu_saati}"), [](const A& a) { return a.appointmentTime; }},
            {QStringLiteral("{tahmini_sure}"),
             [](const A& a) {
                 return QString::number(a.estimatedDuration) + QStringLiteral(" dk");
             }},
            {QStringLiteral("{ucret}"), amount("fee")},
            {QStringLiteral("{gider}"), amount("partPrice")},
            {QStringLiteral("{ariza}"), [](const A& a) { return a.issueDescription; }, false},
            {QStringLiteral("{islem_aciklamasi}"), [](const A& a) { return a.notes; }, false},
            {QStringLiteral("{parca_fiyati}"), amount("partPrice"), false},
        };
        t.customValues = [](const A& a) { return a.extraFields; };
        t.customTokens = CustomFieldTokens::ByNameThenId;
        return t;
    }();
    return table;
}

QList<FormFieldDefinition> appointmentChipFields(const QList<FormFieldDefinition>& fields) {
    return appointmentColumnFieldSelect().apply(fields);
}

TemplateDocumentLayout appointmentReceiptLayout() {
    TemplateDocumentLayout layout;
    layout.lines.emptyText = kEmptyDocumentText;
    return layout;
}

ReceiptDocument buildAppointmentReceipt(const CompanyInfo& company, const QString& filledText) {
    const ReceiptFont regular = loadReceiptFont();
    const ReceiptFont bold = loadReceiptBoldFont();
    return buildTemplateDocument(company, filledText, appointmentReceiptLayout(), regular, bold);
}

} // namespace selvano
