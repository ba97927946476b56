#pragma once

#include "models/appointment.h"
#include "models/form_field_definition.h"
#include "widgets/record_detail_frame.h"

#include <QList>

namespace selvano {

// "Randevu Detayı": an appointment's rows, its status chips (each choice stored at once), the
// actions "WhatsApp Gönder", "Fiş Yazdır" and "Kaydı Sil", and the templates of its status.
// Re-reads the appointment by id at every change of the provider (the one it was opened with
// once the list no longer holds it); the edit dialog opens over it.
class AppointmentDetailDialog : public RecordDetailFrame<Appointment> {
    Q_OBJECT

public:
    AppointmentDetailDialog(AppProvider& provider, const Appointment& appointment,
                            DetailActions<Appointment> actions, QWidget* parent = nullptr);

    // The appointment as the provider holds it now, else as opened.
    Appointment currentAppointment() const { return current(); }

    // The "Bilgiler" rows of an appointment for the appointment form's fields (all of them).
    static DetailRows detailRows(const Appointment& appointment,
                                 const QList<FormFieldDefinition>& fields);
};

} // namespace selvano
