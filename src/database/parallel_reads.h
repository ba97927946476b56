#pragma once

#include "database/app_database.h"

#include <functional>
#include <vector>

namespace selvano {

// Runs the reads at once, each worker thread through a read-only connection of its own, and
// returns when all are done. Each read must touch only its own results. The lines they log
// are written afterwards in the reads' order, and the first failure in that order is passed
// on once every read has ended. Inside a transaction (another connection would not see its
// writes) the reads run here, one after another, on the program's connection.
void runReadsInParallel(AppDatabase& db, const std::vector<std::function<void()>>& reads);

} // namespace selvano
