#include "platform/clock.h"

#include "platform/seam.h"

namespace selvano {

namespace {
SeamSlot<Clock>& slot() {
    static SeamSlot<Clock> instance;
    return instance;
}
} // namespace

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

} // namespace selvano
