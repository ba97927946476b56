#pragma once

#include "models/field_select.h"
#include "models/form_field_definition.h"

#include <QList>
#include <QString>

namespace selvano {

// The keys an appointment's extra fields hold besides the custom values.
namespace appointment_keys {
inline const QString kFee = QStringLiteral("fee");
inline const QString kPartPrice = QStringLiteral("partPrice");
inline const QString kStaff = QStringLiteral("personel");
inline const QString kAddress = QStringLiteral("address");
inline const QString kPaymentType = QStringLiteral("paymentType");
inline const QString kGroupId = QStringLiteral("multiGroupId");
inline const QString kSeriesIndex = QStringLiteral("multiIndex"); // a JSON integer from 1
} // namespace appointment_keys

// How a series is paid: once in advance, or at each appointment. Single appointments store
// the mode last chosen too.
inline const QString kPaymentInAdvance = QStringLiteral("pesin");
inline const QString kPaymentPerAppointment = QStringLiteral("per-appointment");

// The list's custom columns, its search and the template chips: every field of the
// appointment form, active or not, but those the page shows as its own columns.
FieldSelect appointmentColumnFieldSelect();
// The add form: as the columns, and "fee" too, which the form has its own input for.
FieldSelect appointmentFormFieldSelect();
// The edit dialog: as the columns, and any id that is "personel" in lower case (the dialog's
// own staff dropdown).
FieldSelect appointmentEditFieldSelect();

// The add form's fields: the form's own selection in stored order, then, when no field's id
// is "personel" in lower case, a "Personel" dropdown of the staff (order 999).
QList<FormFieldDefinition> appointmentFormFields(const QList<FormFieldDefinition>& fields);

} // namespace selvano
