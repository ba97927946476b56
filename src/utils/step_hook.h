#pragma once

#include <functional>

namespace selvano {

// Named points of the work that must survive a crash (a backup, a restore, a stored copy, a
// freed file's deletion), where the crash tests' worker kills itself. The program never sets
// the hook, so a step costs it one empty-function check.
void reachedStep(const char* step);

// Test seam: called with each step's name as it is reached.
void setStepHookForTesting(std::function<void(const char* step)> hook);

} // namespace selvano
