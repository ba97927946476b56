#pragma once

#include <QDate>
#include <QTime>

#include <optional>

namespace selvano {

// The range date pickers offer unless a page sets another.
inline QDate firstPickableDate() {
    return QDate(2020, 1, 1);
}
inline QDate lastPickableDate() {
    return QDate(2100, 1, 1);
}

// The system's date and time pickers.
class DateTimePicker {
public:
    virtual ~DateTimePicker() = default;
    // A day within [first, last], opening at initial (moved into the range when outside it);
    // nothing when cancelled.
    virtual std::optional<QDate> pickDate(const QDate& initial, const QDate& first,
                                          const QDate& last) = 0;
    // Nothing when cancelled.
    virtual std::optional<QTime> pickTime(const QTime& initial) = 0;
};

DateTimePicker& dateTimePicker();
void setDateTimePicker(DateTimePicker* desktop);
DateTimePicker* setDateTimePickerForTesting(DateTimePicker* replacement);

// initial moved into [first, last]; an invalid initial opens at first.
QDate clampPickerDate(const QDate& initial, const QDate& first, const QDate& last);

} // namespace selvano
