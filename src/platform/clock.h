#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace selvano {

// A call a clock will make; destroying it before then cancels the call.
class ClockAlarm {
public:
    virtual ~ClockAlarm() = default;
};

// The current local time; record ids and file-name time stamps come from it, and the program's
// timers run on it (ClockTimer), so a test's clock can move time on instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Calls due once, delay from now, from the event loop.
    virtual std::unique_ptr<ClockAlarm> schedule(std::chrono::milliseconds delay,
                                                 std::function<void()> due) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<ClockAlarm> schedule(std::chrono::milliseconds delay,
                                         std::function<void()> due) override;
};

// The system clock unless a test replaced it.
Clock& appClock(); // not clock(): that name belongs to <ctime>
Clock* setClockForTesting(Clock* replacement);

// Milliseconds since the epoch as decimal digits: the id of a record a page creates.
QString newRecordId();

// A timer on appClock(), read when it starts: a QTimer under the system clock. A delay of zero
// (the next turn of the event loop) needs no clock; use QTimer::singleShot(0, ...) for it.
class ClockTimer : public QObject {
    Q_OBJECT

public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    std::chrono::milliseconds interval() const { return m_interval; }
    bool isActive() const { return m_alarm != nullptr; }
    // Counts the interval from now, also when the timer was running.
    void start();
    void start(std::chrono::milliseconds interval);
    void stop();

    // Calls due once, delay from now, unless context is destroyed first.
    static void singleShot(std::chrono::milliseconds delay, QObject* context,
                           std::function<void()> due);

signals:
    void timeout();

private:
    void ring();

    std::unique_ptr<ClockAlarm> m_alarm;
    std::chrono::milliseconds m_interval{0};
    bool m_singleShot = false;
};

} // namespace selvano
