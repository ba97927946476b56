#include "platform/date_time_picker.h"

#include "platform/seam.h"

namespace selvano {

namespace {

class NoDateTimePicker : public DateTimePicker {
public:
    std::optional<QDate> pickDate(const QDate&, const QDate&, const QDate&) override {
        return std::nullopt;
    }
    std::optional<QTime> pickTime(const QTime&) override { return std::nullopt; }
};

SeamSlot<DateTimePicker>& slot() {
    static SeamSlot<DateTimePicker> instance;
    return instance;
}

} // namespace

DateTimePicker& dateTimePicker() {
    static NoDateTimePicker fallback;
    return slot().get(fallback);
}

void setDateTimePicker(DateTimePicker* desktop) {
    slot().setDesktop(desktop);
}

DateTimePicker* setDateTimePickerForTesting(DateTimePicker* replacement) {
    return slot().setTesting(replacement);
}

QDate clampPickerDate(const QDate& initial, const QDate& first, const QDate& last) {
    if (!initial.isValid())
        return first.isValid() ? first : QDate::currentDate();
    if (first.isValid() && initial < first)
        return first;
    if (last.isValid() && initial > last)
        return last;
    return initial;
}

} // namespace selvano
