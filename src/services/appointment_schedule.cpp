#include "services/appointment_schedule.h"

#include "utils/date_text.h"

#include <QHash>

#include <algorithm>

namespace selvano {

SlotKey slotKey(const Appointment& appointment) {
    const QTime time = parseClockTime(appointment.appointmentTime);
    return {appointment.appointmentDate.toLocalTime().date().toJulianDay(),
            time.hour() * 60 + time.minute()};
}

std::vector<SlotKey> slotKeys(const QList<Appointment>& appointments) {
    std::vector<SlotKey> keys;
    keys.reserve(size_t(appointments.size()));
    for (const Appointment& a : appointments)
        keys.push_back(slotKey(a));
    return keys;
}

qint64 wallClockMs(const QDateTime& at) {
    const QDateTime local = at.toLocalTime();
    return local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
}

QDateTime appointmentSlot(const Appointment& appointment) {
    return QDateTime(appointment.appointmentDate.toLocalTime().date(),
                     parseClockTime(appointment.appointmentTime));
}

bool comesBefore(const SlotKey& a, const QString& timeA, const SlotKey& b, const QString& timeB) {
    if (a.day != b.day)
        return a.day < b.day;
    if (a.minute != b.minute)
        return a.minute < b.minute;
    return timeA < timeB;
}

QList<UpcomingDay> upcomingDays(const QList<Appointment>& appointments, const QDateTime& now,
                                int maxDays) {
    return upcomingDays(appointments, slotKeys(appointments), now, maxDays);
}

QList<UpcomingDay> upcomingDays(const QList<Appointment>& appointments,
                                const std::vector<SlotKey>& keys, const QDateTime& now,
                                int maxDays) {
    const qint64 from = wallClockMs(now);
    const qint64 until = from + kUpcomingWindowMs;
    std::vector<int> coming;
    for (int i = 0; i < int(keys.size()); ++i) {
        const qint64 at = keys[size_t(i)].wallMs();
        if (at > from && at < until)
            coming.push_back(i);
    }
    std::stable_sort(coming.begin(), coming.end(), [&](int a, int b) {
        return comesBefore(keys[size_t(a)], appointments[a].appointmentTime, keys[size_t(b)],
                           appointments[b].appointmentTime);
    });
    QList<UpcomingDay> days;
    for (int i : coming) {
        const QDate day = QDate::fromJulianDay(keys[size_t(i)].day);
        if (days.isEmpty() || days.last().day != day) {
            if (days.size() == maxDays)
                break;
            days.append({day, {}});
        }
        days.last().records << i;
    }
    return days;
}

QString upcomingDayLabel(const QDate& day, const QDate& today) {
    if (day == today)
        return QStringLiteral("Bugün");
    if (day == today.addDays(1))
        return QStringLiteral("Yarın");
    return formatLongDay(day);
}

QMap<QDate, QStringList> statusesByDay(const QList<Appointment>& appointments) {
    QMap<QDate, QStringList> days;
    for (const Appointment& a : appointments)
        days[a.appointmentDate.toLocalTime().date()] << a.status;
    return days;
}

QString dotStatus(const QStringList& statuses) {
    QStringList keys; // in the order they first occur
    QHash<QString, int> counts;
    for (const QString& s : statuses) {
        if (!counts.contains(s))
            keys << s;
        ++counts[s];
    }
    // A later key takes over unless the one held is strictly more frequent.
    QString held;
    bool holding = false;
    for (const QString& key : keys) {
        if (!holding || counts.value(held) <= counts.value(key))
            held = key;
        holding = true;
    }
    return held;
}

} // namespace selvano
