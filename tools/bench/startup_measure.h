#pragma once

#include <QString>

namespace selvano::bench {

// The real program started on the shop in root (its copy in root/build, so it finds the
// same data folder), with the introduction already seen and SELVANO_STARTUP_TIMING set: the
// milliseconds from the process start to its two start-up marks, each the median of runs.
struct StartupTimes {
    double loadingViewPainted = 0;
    double listsLoaded = 0;
    int runs = 0;
};
StartupTimes measureStartup(const QString& programPath, const QString& root, int runs);

} // namespace selvano::bench
