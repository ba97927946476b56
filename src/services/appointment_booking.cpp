#include "services/appointment_booking.h"

#include "models/appointment_status.h"
#include "services/report_calculations.h"

#include <algorithm>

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

namespace {

// The position in its series from 1; 0 when it is not a whole number above 0.
qint64 seriesIndex(const Appointment& a) {
    bool ok = false;
    const qint64 index = a.extraFields.text(keys::kSeriesIndex).toLongLong(&ok);
    return ok && index > 0 ? index : 0;
}

// The taker's amount after it takes over the given one: the given text as typed when it
// holds nothing of its own, else the sum.
QString takenOver(const QString& own, const QString& given) {
    if (reportAmount(given) == 0)
        return own;
    if (reportAmount(own) == 0)
        return given;
    return QString::number(reportAmount(own) + reportAmount(given), 'f', 2);
}

} // namespace

std::optional<Appointment> seriesFeeTaker(const QList<Appointment>& appointments,
                                          const QString& deletedId) {
    const auto deleted = std::find_if(appointments.cbegin(), appointments.cend(),
                                      [&](const Appointment& a) { return a.id == deletedId; });
    if (deleted == appointments.cend())
        return std::nullopt;
    const JsonMap& extra = deleted->extraFields;
    const QString group = extra.text(keys::kGroupId);
    const qint64 index = seriesIndex(*deleted);
    if (group.isEmpty() || index == 0 || extra.text(keys::kPaymentType) != kPaymentInAdvance)
        return std::nullopt;
    const QString fee = extra.text(keys::kFee);
    const QString partPrice = extra.text(keys::kPartPrice);
    if (reportAmount(fee) == 0 && reportAmount(partPrice) == 0)
        return std::nullopt;
    const Appointment* taker = nullptr;
    for (const Appointment& a : appointments) {
        if (a.id == deletedId || a.extraFields.text(keys::kGroupId) != group)
            continue;
        const qint64 at = seriesIndex(a);
        if (at == 0)
            continue;
        if (at < index)
            return std::nullopt; // an earlier one is left: the fee is this one's own
        if (!taker || at < seriesIndex(*taker))
            taker = &a;
    }
    if (!taker)
        return std::nullopt;
    Appointment next = *taker;
    next.extraFields.setText(keys::kFee, takenOver(next.extraFields.text(keys::kFee), fee));
    next.extraFields.setText(keys::kPartPrice,
                             takenOver(next.extraFields.text(keys::kPartPrice), partPrice));
    return next;
}

} // namespace selvano
