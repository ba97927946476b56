#include "models/appointment_fields.h"

namespace selvano {

namespace {

const QSet<QString>& columnIds() {
    static const QSet<QString> ids = {
        QStringLiteral("customer_name"),     QStringLiteral("phone"),
        QStringLiteral("issue_description"), QStringLiteral("notes"),
        QStringLiteral("appointment_date"),  QStringLiteral("appointment_time"),
        QStringLiteral("estimated_duration")};
    return ids;
}

} // namespace

FieldSelect appointmentColumnFieldSelect() {
    FieldSelect s;
    s.excludedIds = columnIds();
    return s;
}

FieldSelect appointmentFormFieldSelect() {
    FieldSelect s = appointmentColumnFieldSelect();
    s.excludedIds.insert(appointment_keys::kFee);
    return s;
}

FieldSelect appointmentEditFieldSelect() {
    FieldSelect s = appointmentColumnFieldSelect();
    s.excludedIdsLower.insert(appointment_keys::kStaff);
    return s;
}

QList<FormFieldDefinition> appointmentFormFields(const QList<FormFieldDefinition>& fields) {
    QList<FormFieldDefinition> shown = appointmentFormFieldSelect().apply(fields);
    for (const auto& f : shown)
        if (f.id.toLower() == appointment_keys::kStaff)
            return shown;
    FormFieldDefinition staff;
    staff.id = appointment_keys::kStaff;
    staff.fieldName = QStringLiteral("Personel");
    staff.fieldType = QStringLiteral("dropdown");
    staff.isRequired = false;
    staff.isActive = true;
    staff.order = 999;
    shown << staff;
    return shown;
}

} // namespace selvano
