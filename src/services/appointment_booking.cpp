#include "services/appointment_booking.h"

#include "models/appointment_status.h"

namespace selvano {

namespace keys = appointment_keys;

Appointment bookedAppointment(const AppointmentDraft& draft, const BookedSlot& slot,
                              const QString& id, const QDateTime& created) {
    Appointment a;
    a.id = id;
    a.customerName = draft.customerName;
    a.phone = draft.phone;
    a.issueDescription = draft.issue;
    a.appointmentDate = slot.date;
    a.appointmentTime = slot.time;
    a.estimatedDuration = slot.duration;
    a.status = kAppointmentStatusReceived;
    a.notes = draft.notes;
    a.createdDate = created;
    a.extraFields = draft.customValues;
    if (!draft.address.isEmpty())
        a.extraFields.setText(keys::kAddress, draft.address);
    if (!draft.fee.isEmpty())
        a.extraFields.setText(keys::kFee, draft.fee);
    if (!draft.partPrice.isEmpty())
        a.extraFields.setText(keys::kPartPrice, draft.partPrice);
    a.extraFields.setText(keys::kPaymentType, draft.paymentType);
    return a;
}

QList<Appointment> bookedSeries(const AppointmentDraft& draft, const QList<BookedSlot>& plan,
                                const QString& groupId, const std::function<QDateTime()>& now) {
    QList<Appointment> series;
    for (int j = 0; j < plan.size(); ++j) {
        AppointmentDraft own = draft;
        if (j > 0 && draft.paymentType == kPaymentInAdvance) {
            own.fee = QStringLiteral("0");
            own.partPrice = QStringLiteral("0");
        }
        const QDateTime at = now();
        Appointment a =
            bookedAppointment(own, plan[j], QString::number(at.toMSecsSinceEpoch() + j), at);
        a.extraFields.setText(keys::kGroupId, groupId);
        a.extraFields.setValue(keys::kSeriesIndex, OrderedJson(j + 1));
        series << a;
    }
    return series;
}

} // namespace selvano
