#pragma once
// Ctrl-C and SIGTERM end a run early but still through its clean-up: every wait of the tool
// asks here whether to give up.
#include <chrono>
#include <functional>

namespace tavelo::bench {

void installStopSignals();
bool stopRequested();
// Sleeps for `d` unless a stop is requested first; false when it was.
bool sleepUnlessStopped(std::chrono::milliseconds d);
// Asks `done` every `poll` until it says yes (true), `limit` passes or a stop is requested
// (false).
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(100));

}  // namespace tavelo::bench
