#pragma once

namespace selvano {

// Start-up marks for measuring the program: with SELVANO_STARTUP_TIMING set in the
// environment each mark writes one log line, "Startup timing: <what> at <t> ms monotonic,
// <s> ms after the process started"; without it a mark does nothing. Each mark is written once
// per process, so a later reload does not repeat it.
enum class StartupMark { LoadingViewPainted, ListsLoaded };
void markStartup(StartupMark mark);

} // namespace selvano
