/*
 * Builds the appointment edit form on EditDialogFrame, filling each input from the appointment it
 * was opened with, and turns the inputs back into an appointment when the frame calls store. The
 * duration is tracked in a member as the user types. The rest, the duration included, is read from
 * the inputs when the appointment is rebuilt. changedAppointment starts from the opened
 * appointment's extra fields, so keys that no input shows are kept through the edit.
 */
#include "screens/pages/appointments/appointment_edit_dialog.h"

#include "models/appointment_fields.h"
#include "providers/app_provider.h"
#include "services/appointment_booking.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/time_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

CustomFieldsConfig editFieldsConfig() {
    // Record-edit custom fields, with the field selection that appointmentEditFieldSelect gives.
    CustomFieldsConfig c = CustomFieldsConfig::recordEdit();
    c.select = appointmentEditFieldSelect();
    return c;
}

} // namespace

AppointmentEditDialog::AppointmentEditDialog(AppProvider& provider, const Appointment& appointment,
                                             QWidget* parent)
    : EditDialogFrame(EditDialogConfig::record(QStringLiteral("appointmentEditDialog"),
                                               QStringLiteral("Randevu Düzenle"),
                                               QStringLiteral("Randevu")),
                      parent),
      m_provider(provider), m_appointment(appointment), m_date(appointment.appointmentDate),
      m_duration(appointment.estimatedDuration) {
    // Only active personnel are offered as staff choices.
    for (const auto& p : provider.personnel())
        if (p.isActive)
            m_staffNames << p.name;

    m_name = addLine(QStringLiteral("İsim Soyisim *"), QStringLiteral("editNameInput"),
                     appointment.customerName);
    m_phone =
        addLine(QStringLiteral("Telefon *"), QStringLiteral("editPhoneInput"), appointment.phone);
    m_issue = addLine(QStringLiteral("İşlem *"), QStringLiteral("editIssueInput"),
                      appointment.issueDescription);
    // 2020 to 2100; a stored day outside it opens the picker at the nearest day it offers.
    addDate(QStringLiteral("Randevu Tarihi *"), m_date);

    TimeButtonConfig time;
    time.objectName = QStringLiteral("editTimeButton");
    m_time = new TimeButton(time);
    m_time->setTime(appointment.appointmentTime);
    addInput(QStringLiteral("Randevu Saati *"), m_time);

    // Refused at "Kaydet" when it does not read, never replaced by another duration.
    m_durationInput =
        addQuantity(QStringLiteral("Tahmini Süre (dk)"), QStringLiteral("editDurationInput"),
                    QString::number(appointment.estimatedDuration), kDurationWhat, false,
                    appointmentDurationRule());
    connect(m_durationInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The duration the save stores; a text it would refuse keeps the one before.
        if (const TypedNumber typed = readTypedNumber(text, appointmentDurationRule()); typed.ok())
            m_duration = int(typed.value);
    });

    addExtraAmount(QStringLiteral("Ücret"), QStringLiteral("editFeeInput"), appointment.extraFields,
                   appointment_keys::kFee);
    addExtraAmount(QStringLiteral("Gider"), QStringLiteral("editPartPriceInput"),
                   appointment.extraFields, appointment_keys::kPartPrice);

    // With no active personnel, the staff input is never built and m_staff stays null; staffChoice
    // reads that as no choice.
    if (!m_staffNames.isEmpty())
        m_staff = addChoice(QStringLiteral("Personel"), QStringLiteral("editPersonnelInput"),
                            m_staffNames, appointment.extraFields.text(appointment_keys::kStaff));

    m_notes =
        addText(QStringLiteral("Açıklama"), QStringLiteral("editNotesInput"), appointment.notes, 3);
    // 16 under the notes.
    m_custom = addCustomFields(editFieldsConfig(), appointment.extraFields,
                               provider.appointmentFormSettings().fields);
    finishInputs();
}

// No combo, or a combo with nothing selected (index -1), gives no choice, and changedAppointment
// then stores an empty staff text.
std::optional<QString> AppointmentEditDialog::staffChoice() const {
    if (!m_staff || m_staff->currentIndex() < 0)
        return std::nullopt;
    return m_staff->currentText();
}

Appointment AppointmentEditDialog::changedAppointment() const {
    // Custom fields are written first, then the amounts, then the staff. Where a custom field uses
    // the same key as one of these, the later write is the one stored.
    JsonMap extra = m_appointment.extraFields; // the address and the series keys stay
    m_custom->writeTo(extra);
    writeExtraAmounts(extra); // "Ücret" and "Gider"
    extra.setText(appointment_keys::kStaff, staffChoice().value_or(QString()));
    // The duration is read again from its input through requireNumber, with the same rule as the
    // typing handler, rather than taken from m_duration.
    return m_appointment.copyWith(
        {.customerName = m_name->text(),
         .phone = m_phone->text(),
         .issueDescription = m_issue->text(),
         .appointmentDate = m_date,
         .appointmentTime = m_time->time(),
         .estimatedDuration =
             int(requireNumber(m_durationInput->text(), kDurationWhat, appointmentDurationRule())),
         .notes = m_notes->toPlainText(),
         .extraFields = extra});
}

void AppointmentEditDialog::store() {
    // The appointment is built at the moment of saving, so it holds whatever the inputs show then.
    m_provider.updateAppointment(changedAppointment());
}

} // namespace selvano
