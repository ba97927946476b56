#include "screens/pages/appointments/appointment_edit_dialog.h"

#include "models/appointment_fields.h"
#include "providers/app_provider.h"
#include "services/appointment_booking.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/time_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

EditDialogConfig editConfig() {
    EditDialogConfig c;
    c.objectName = QStringLiteral("appointmentEditDialog");
    c.title = QStringLiteral("Randevu Düzenle");
    c.bodySpacing = 12;
    c.labelSpacing = 4;
    c.failurePrefix = QStringLiteral("Randevu güncellenemedi: ");
    c.savedMessage = QStringLiteral("Randevu güncellendi");
    return c;
}

CustomFieldsConfig editFieldsConfig() {
    CustomFieldsConfig c = CustomFieldsConfig::recordEdit();
    c.select = appointmentEditFieldSelect();
    return c;
}

} // namespace

AppointmentEditDialog::AppointmentEditDialog(AppProvider& provider, const Appointment& appointment,
                                             QWidget* parent)
    : EditDialogFrame(editConfig(), parent), m_provider(provider), m_appointment(appointment),
      m_date(appointment.appointmentDate), m_duration(appointment.estimatedDuration) {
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

    m_durationInput =
        addLine(QStringLiteral("Tahmini Süre (dk)"), QStringLiteral("editDurationInput"),
                QString::number(appointment.estimatedDuration));
    installQuantityInput(m_durationInput);
    connect(m_durationInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The duration the save stores; a text it would refuse keeps the one before.
        if (const TypedNumber typed = readTypedNumber(text, appointmentDurationRule()); typed.ok())
            m_duration = int(typed.value);
    });
    // Refused at "Kaydet" when it does not read, never replaced by another duration.
    addAmountCheck(m_durationInput, kDurationWhat, false, appointmentDurationRule());

    m_fee = addLine(QStringLiteral("Ücret"), QStringLiteral("editFeeInput"),
                    presetAmountText(appointment.extraFields.text(appointment_keys::kFee)));
    m_partPrice =
        addLine(QStringLiteral("Gider"), QStringLiteral("editPartPriceInput"),
                presetAmountText(appointment.extraFields.text(appointment_keys::kPartPrice)));
    for (QLineEdit* amount : {m_fee, m_partPrice})
        installAmountInput(amount);
    addAmountCheck(m_fee, QStringLiteral("Ücret"));
    addAmountCheck(m_partPrice, QStringLiteral("Gider"));

    if (!m_staffNames.isEmpty()) {
        m_staff = addCombo(QStringLiteral("Personel"), QStringLiteral("editPersonnelInput"));
        m_staff->addItems(m_staffNames);
        const QString stored = appointment.extraFields.text(appointment_keys::kStaff);
        // A staff member who left, or a blank value, shows no choice.
        m_staff->setCurrentIndex(stored.trimmed().isEmpty() ? -1
                                                            : int(m_staffNames.indexOf(stored)));
    }

    m_notes = new QPlainTextEdit(appointment.notes);
    m_notes->setObjectName(QStringLiteral("editNotesInput"));
    setTextLines(m_notes, 3);
    addInput(QStringLiteral("Açıklama"), m_notes);

    m_custom = new CustomFormFields(editFieldsConfig(), body());
    m_custom->setObjectName(QStringLiteral("editCustomFields"));
    m_custom->setStoredValues(appointment.extraFields);
    m_custom->setFields(provider.appointmentFormSettings().fields);
    m_custom->setContentsMargins(0, 4, 0, 0); // 16 under the notes
    m_custom->setVisible(!m_custom->shownFields().isEmpty());
    column()->addWidget(m_custom);
    column()->addStretch(1);
    fitHeight();
}

AppointmentEditDialog* AppointmentEditDialog::showFor(QWidget* parent, AppProvider& provider,
                                                      const Appointment& appointment) {
    auto* dialog = new AppointmentEditDialog(provider, appointment, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

std::optional<QString> AppointmentEditDialog::staffChoice() const {
    if (!m_staff || m_staff->currentIndex() < 0)
        return std::nullopt;
    return m_staff->currentText();
}

Appointment AppointmentEditDialog::changedAppointment() const {
    JsonMap extra = m_appointment.extraFields; // the address and the series keys stay
    m_custom->writeTo(extra);
    // After the custom values: a field with the id "fee" or "partPrice" must not overwrite
    // what was typed into "Ücret" or "Gider".
    extra.setText(appointment_keys::kFee, storedAmountText(m_fee->text(), QStringLiteral("Ücret")));
    extra.setText(appointment_keys::kPartPrice,
                  storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    extra.setText(appointment_keys::kStaff, staffChoice().value_or(QString()));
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
    m_provider.updateAppointment(changedAppointment());
}

} // namespace selvano
