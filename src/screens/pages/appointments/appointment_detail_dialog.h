#pragma once

#include "models/appointment.h"
#include "models/form_field_definition.h"
#include "widgets/record_detail_dialog.h"

#include <QList>

#include <functional>

namespace selvano {

class AppProvider;

// What the detail dialog's message and receipt buttons and its template box do; the page
// supplies them, since they use the page's copy of the templates. Each gets the appointment
// as the dialog shows it and the status key it shows. An action left empty does nothing.
struct AppointmentDetailActions {
    std::function<void(const Appointment&, const QString& status)> sendWhatsApp;
    std::function<void(const Appointment&, const QString& status)> print;
    // The template box of the status at the foot of the dialog; none: no box.
    std::function<QWidget*(const Appointment&)> templateEditor;
};

// "Randevu Detayı": an appointment's rows, its status chips (each choice stored at once), the
// actions "WhatsApp Gönder", "Fiş Yazdır" and "Kaydı Sil", and the templates of its status.
// Re-reads the appointment by id at every change of the provider (the one it was opened with
// once the list no longer holds it); the edit dialog opens over it.
class AppointmentDetailDialog : public RecordDetailDialog {
    Q_OBJECT

public:
    AppointmentDetailDialog(AppProvider& provider, const Appointment& appointment,
                            AppointmentDetailActions actions, QWidget* parent = nullptr);

    // Opens it without waiting; it deletes itself when closed.
    static AppointmentDetailDialog* showFor(QWidget* parent, AppProvider& provider,
                                            const Appointment& appointment,
                                            AppointmentDetailActions actions = {});

    // The appointment as the provider holds it now, else as opened.
    Appointment currentAppointment() const;

    // The "Bilgiler" rows of an appointment for the appointment form's fields (all of them).
    static DetailRows detailRows(const Appointment& appointment,
                                 const QList<FormFieldDefinition>& fields);

signals:
    // The edit dialog opened over this one.
    void editDialogOpened(QDialog* dialog);

private:
    DetailContent build();
    QString shownState() const;
    void chooseStatus(const QString& key);
    void deleteRecord();
    void edit();

    AppProvider& m_provider;
    Appointment m_opened;
    AppointmentDetailActions m_actions;
};

} // namespace selvano
