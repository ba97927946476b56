#pragma once

#include "models/appointment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace selvano {

// Where an appointment lies in time: the local calendar day of its date and the time of day
// its time text names (utils/date_text parseClockTime, so any stored text has a place). Made
// once per list, so that ordering and filtering thousands of appointments compare numbers.
struct SlotKey {
    qint64 day = 0; // Julian day number of the local date
    int minute = 0; // minutes after midnight

    // Milliseconds of local wall-clock time, comparable with wallClockMs.
    qint64 wallMs() const { return day * 86400000 + qint64(minute) * 60000; }
};
SlotKey slotKey(const Appointment& appointment);
std::vector<SlotKey> slotKeys(const QList<Appointment>& appointments);
// A moment's local wall-clock time in the milliseconds of SlotKey::wallMs.
qint64 wallClockMs(const QDateTime& at);
// The local date-time of the slot.
QDateTime appointmentSlot(const Appointment& appointment);

// The order of the list and of the coming days: by day, then by time of day, then by the time
// text itself ("09:30" before "9:30"); true when a comes first.
bool comesBefore(const SlotKey& a, const QString& timeA, const SlotKey& b, const QString& timeB);

// The length of the "Yaklaşan Randevular" window and the most days it shows.
inline constexpr qint64 kUpcomingWindowMs = 7 * 86400000LL;
inline constexpr int kUpcomingDays = 7;

// One day of coming appointments: the records (indexes into the list) in slot order.
struct UpcomingDay {
    QDate day;
    QList<int> records;
};
// The appointments whose slot is after now and before now + seven days, by day from the
// earliest, each day's in slot order; at most maxDays days (a week's window can touch eight).
QList<UpcomingDay> upcomingDays(const QList<Appointment>& appointments, const QDateTime& now,
                                int maxDays = kUpcomingDays);
// The same with the list's slot keys made already (slotKeys of the same list).
QList<UpcomingDay> upcomingDays(const QList<Appointment>& appointments,
                                const std::vector<SlotKey>& keys, const QDateTime& now,
                                int maxDays = kUpcomingDays);
// "Bugün", "Yarın", or the day in words (utils/date_text formatLongDay).
QString upcomingDayLabel(const QDate& day, const QDate& today);

// The statuses of each day's appointments, in the list's order.
QMap<QDate, QStringList> statusesByDay(const QList<Appointment>& appointments);
// The status whose colour a day's dot takes: the most frequent one; of several equally
// frequent, the one whose first appointment comes last. Empty for no status.
QString dotStatus(const QStringList& statuses);

} // namespace selvano
