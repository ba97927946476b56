#include "platform/clock.h"

#include "platform/seam.h"

#include <QTimer>

#include <utility>

namespace selvano {

namespace {

SeamSlot<Clock>& slot() {
    static SeamSlot<Clock> instance;
    return instance;
}

class TimerAlarm : public ClockAlarm {
public:
    TimerAlarm(std::chrono::milliseconds delay, std::function<void()> due) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [due = std::move(due)] { due(); });
        m_timer.start(delay);
    }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<ClockAlarm> SystemClock::schedule(std::chrono::milliseconds delay,
                                                  std::function<void()> due) {
    return std::make_unique<TimerAlarm>(delay, std::move(due));
}

Clock& appClock() {
    static SystemClock real;
    return slot().get(real);
}

Clock* setClockForTesting(Clock* replacement) {
    return slot().setTesting(replacement);
}

QString newRecordId() {
    return QString::number(appClock().now().toMSecsSinceEpoch());
}

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {}

ClockTimer::~ClockTimer() = default;

void ClockTimer::start() {
    // The alarm left over is dropped only after its successor is made: a restart from the
    // timeout itself must not end the call that is running.
    std::unique_ptr<ClockAlarm> previous =
        std::exchange(m_alarm, appClock().schedule(m_interval, [this] { ring(); }));
}

void ClockTimer::start(std::chrono::milliseconds interval) {
    m_interval = interval;
    start();
}

void ClockTimer::stop() {
    m_alarm.reset();
}

void ClockTimer::ring() {
    // The alarm that rang is dropped on the way out: a receiver may restart, stop or delete
    // this timer meanwhile.
    const std::unique_ptr<ClockAlarm> rung =
        m_singleShot ? std::move(m_alarm)
                     : std::exchange(m_alarm, appClock().schedule(m_interval, [this] { ring(); }));
    emit timeout();
}

void ClockTimer::singleShot(std::chrono::milliseconds delay, QObject* context,
                            std::function<void()> due) {
    auto* timer = new ClockTimer(context);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, timer, [timer, due = std::move(due)] {
        timer->deleteLater();
        due();
    });
    timer->start(delay);
}

} // namespace selvano
