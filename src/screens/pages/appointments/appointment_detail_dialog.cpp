/*
 * Configures the generic RecordDetailFrame as the appointment detail dialog. It sets how rows are
 * built from the appointment and the form's fields, which state counts as a change, how a status
 * choice and a deletion reach AppProvider, and which editor opens. detailConfig runs once, in the
 * constructor, and its lambdas capture the provider by reference, so the provider must outlive the
 * dialog. The deletion question and the deletion itself each ask seriesFeeTaker against the
 * provider's current appointment list.
 */
#include "screens/pages/appointments/appointment_detail_dialog.h"

#include "models/appointment_fields.h"
#include "models/appointment_status.h"
#include "providers/app_provider.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "services/appointment_booking.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/dialog_opening.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

DetailFrameConfig<Appointment> detailConfig(AppProvider& provider,
                                            DetailActions<Appointment> actions) {
    DetailFrameConfig<Appointment> f;
    f.objectName = QStringLiteral("appointmentDetailDialog");
    f.dialog = RecordDetailConfig::record(QStringLiteral("Randevu Detayı"), appointmentStatuses());

    // The provider list the frame searches by id to find the appointment as it is now.
    f.list = &AppProvider::appointments;
    // The form settings are read at each call rather than when the dialog opens, so the rows
    // follow the fields the settings hold at that moment.
    f.rows = [&provider](const Appointment& a) {
        return AppointmentDetailDialog::detailRows(a, provider.appointmentFormSettings().fields);
    };
    // Every value the rows depend on, joined with a separator character into one text, so two
    // calls give equal texts only when nothing shown has changed. The field list signature is part
    // of it, so a change of the form's fields counts as a change even when the appointment itself
    // is the same.
    f.shownState = [&provider](const Appointment& a) {
        return QStringList{a.customerName,
                           a.phone,
                           a.issueDescription,
                           a.notes,
                           QString::number(a.appointmentDate.toMSecsSinceEpoch()),
                           a.appointmentTime,
                           QString::number(a.estimatedDuration),
                           a.status,
                           a.extraFields.toJsonText(),
                           fieldListSignature(provider.appointmentFormSettings().fields)}
            .join(QChar(0x1f));
    };
    f.storeStatus = [&provider](const Appointment& a, const QString& key) {
        // Only the status is given to copyWith, so the stored appointment is the passed one with
        // its new status key.
        provider.updateAppointment(a.copyWith({.status = key}));
    };
    f.statusFailurePrefix = QStringLiteral("Randevu güncellenirken hata oluştu: ");
    f.actions = {
        {chatAction(), std::move(actions.message)},
        {receiptAction(), std::move(actions.print)},
    };
    DetailFrameDeletion deletion;
    deletion.message = QStringLiteral("Bu randevu kaydını silmek istiyor musunuz?");
    deletion.failurePrefix = QStringLiteral("Randevu silinirken hata: ");
    deletion.deletedMessage = QStringLiteral("Randevu silindi");
    // The fee of a series paid in advance stays with the series: the next appointment takes
    // it over in the same transaction, and the question says so.
    deletion.remove = [&provider](const QString& id) {
        // With no taker this is a plain delete. With one, the taker's update and the delete go
        // through one transaction, so neither is stored without the other.
        const std::optional<Appointment> taker = seriesFeeTaker(provider.appointments(), id);
        if (!taker) {
            provider.deleteAppointment(id);
            return;
        }
        provider.runInTransaction("Error deleting appointment: ", [&](AppProvider::Batch& batch) {
            batch.updateAppointment(*taker);
            batch.deleteAppointment(id);
        });
    };
    // The taker is looked up again when the question is built, so the day and time it names are
    // those of the appointment that would take the fee. The message is captured by value because
    // the deletion object is a local of detailConfig.
    f.deletionMessage = [&provider, message = deletion.message](const Appointment& a) {
        const std::optional<Appointment> taker = seriesFeeTaker(provider.appointments(), a.id);
        if (!taker)
            return message;
        return message +
               QStringLiteral("\n\nSerinin peşin ödenen ücreti serinin sonraki randevusuna (") +
               formatDay(taker->appointmentDate.toLocalTime().date()) + QLatin1Char(' ') +
               taker->appointmentTime + QStringLiteral(") aktarılacak.");
    };
    f.deletion = deletion;
    // The edit dialog is built over the widget the frame passes, opened window-modal, and its
    // pointer is returned to the frame.
    f.edit = [&provider](QWidget* over, const Appointment& a) -> QDialog* {
        return openWindowModal(new AppointmentEditDialog(provider, a, over));
    };
    f.footer = std::move(actions.templateEditor);
    return f;
}

} // namespace

// The actions are moved into detailConfig, which moves message, print and templateEditor into the
// configuration before the base frame is built.
AppointmentDetailDialog::AppointmentDetailDialog(AppProvider& provider,
                                                 const Appointment& appointment,
                                                 DetailActions<Appointment> actions,
                                                 QWidget* parent)
    : RecordDetailFrame(provider, appointment, detailConfig(provider, std::move(actions)), parent) {
}

// Fixed rows come first, in this order. Ücret and Gider are read from extraFields under their
// fixed keys and shown through shownAmountText. For example, a form field named "Ücret" with the
// value "100" then replaces the text of that row.
DetailRows AppointmentDetailDialog::detailRows(const Appointment& a,
                                               const QList<FormFieldDefinition>& fields) {
    DetailRows rows;
    rows.set(QStringLiteral("İsim Soyisim"), a.customerName);
    rows.set(QStringLiteral("Telefon"), a.phone);
    rows.set(QStringLiteral("İşlem"), a.issueDescription);
    rows.set(QStringLiteral("Açıklama"), a.notes);
    // The stored time is converted to local time before its date is taken, so the day shown is the
    // local day.
    rows.set(QStringLiteral("Randevu Tarihi"), formatDay(a.appointmentDate.toLocalTime().date()));
    rows.set(QStringLiteral("Randevu Saati"), a.appointmentTime);
    rows.set(QStringLiteral("Tahmini Süre"),
             QString::number(a.estimatedDuration) + QStringLiteral(" dk"));
    rows.set(QStringLiteral("Ücret"), shownAmountText(a.extraFields.text(appointment_keys::kFee)));
    rows.set(QStringLiteral("Gider"),
             shownAmountText(a.extraFields.text(appointment_keys::kPartPrice)));
    // Every field of the form with a value: one named like an earlier row takes that row, an
    // empty value leaves the row as it was.
    for (const auto& field : fields) {
        const QString value = a.extraFields.text(field.id);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

} // namespace selvano
