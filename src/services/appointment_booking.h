#pragma once

#include "models/appointment.h"
#include "models/appointment_fields.h"
#include "utils/app_utils.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace selvano {

// An appointment's minutes as the form and the edit dialog take them: a whole number from 1
// to a day's 1440; what is typed beyond that is refused, never replaced.
inline NumberRule appointmentDurationRule() {
    return wholeNumberRule(1, 24 * 60);
}
inline const QString kDurationWhat = QStringLiteral("Süre (dakika)");

// What the add form holds for every appointment it books, as typed.
struct AppointmentDraft {
    QString customerName;
    QString phone; // after the phone rule
    QString issue;
    QString notes;
    QString address; // stored only when not empty
    QString fee;     // "fee" and "partPrice" as stored ("750.50"): only when not empty
    QString partPrice;
    QString paymentType = kPaymentInAdvance;
    JsonMap customValues; // each form field's text under its id, in the form's order
};

// When one appointment is: its date (a picked day at midnight, else the moment the form was
// made or last saved), its "HH:mm" time and its minutes.
struct BookedSlot {
    QDateTime date;
    QString time;
    int duration = 60;
};

// A new appointment with the first status. Its extra fields, in this order: the custom
// values, "address", "fee", "partPrice", "paymentType"; a fixed key replaces a custom value of
// the same id in that value's place.
Appointment bookedAppointment(const AppointmentDraft& draft, const BookedSlot& slot,
                              const QString& id, const QDateTime& created);

// A series, one appointment per slot in order. Each id is the clock's milliseconds, read for
// each slot, plus the slot's position from 0; paid in advance, the second and later store "0"
// as fee and part price; after "paymentType" every one carries "multiGroupId" (groupId, text)
// and last "multiIndex" (its position from 1, a JSON integer).
QList<Appointment> bookedSeries(const AppointmentDraft& draft, const QList<BookedSlot>& plan,
                                const QString& groupId, const std::function<QDateTime()>& now);

// Deleting the appointment of that id from a series paid in advance: when it is the first one
// of its series still stored and carries a fee or part price, the next one of the series
// takes them over (added to its own, if any), so that the paid amount stays in the records
// and the reports. Gives that next appointment as it is to be stored with the deletion, or
// none when nothing moves.
std::optional<Appointment> seriesFeeTaker(const QList<Appointment>& appointments,
                                          const QString& deletedId);

} // namespace selvano
