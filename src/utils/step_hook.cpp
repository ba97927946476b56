#include "utils/step_hook.h"

#include <utility>

namespace selvano {

namespace {
std::function<void(const char*)>& stepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}
} // namespace

void reachedStep(const char* step) {
    if (const auto& hook = stepHook())
        hook(step);
}

void setStepHookForTesting(std::function<void(const char* step)> hook) {
    stepHook() = std::move(hook);
}

} // namespace selvano
