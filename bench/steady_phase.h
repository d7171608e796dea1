#pragma once
// One receiving process under steady traffic: the fleet connects, streams through the warm-up,
// and the process's CPU time and memory are read over the measured window.
#include <sys/types.h>

#include <cstdint>

#include "bench/fleet.h"
#include "bench/panel_tabs.h"
#include "bench/run_options.h"
#include "bench/run_report.h"

namespace tavelo::bench {

// The user name the notebooks give in their first hello.
inline constexpr const char* kSteadyPhase = "bench";

// Leaves the fleet streaming (the caller stops it); `tabs`, when given, poll during the window.
TargetFigures runSteadyPhase(Fleet& fleet, pid_t pid, std::int64_t idleRssKb, const RunOptions& options,
                             PanelTabs* tabs);

}  // namespace tavelo::bench
