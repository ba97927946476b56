#pragma once

#include <QDateTime>

namespace selvano {

// The current local time; record ids and file-name time stamps come from it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The system clock unless a test replaced it.
Clock& appClock(); // not clock(): that name belongs to <ctime>
Clock* setClockForTesting(Clock* replacement);

// Milliseconds since the epoch as decimal digits: the id of a record a page creates.
QString newRecordId();

} // namespace selvano
