#pragma once
// The figures of one load run, as measured; report_table.h prints them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/panel_tabs.h"
#include "bench/pause_watch.h"
#include "bench/run_options.h"

namespace tavelo::bench {

// One receiving process (the console or the TLS sink) under the same traffic.
struct TargetFigures {
  std::size_t connected = 0;
  double connectSeconds = 0;
  double windowSeconds = 0;
  std::uint64_t windowFrames = 0;  // frames sent while the window was open
  double cpuSeconds = 0;           // the process's CPU time over the window
  std::uint64_t contextSwitches = 0;  // its threads', over the window
  double loadgenCpuSeconds = 0;    // the tool's own, same window
  std::int64_t idleRssKb = 0;      // before any notebook connected
  std::int64_t loadedRssKb = 0;    // at the end of the window
  std::uint64_t framesSent = 0;    // in the whole phase
  std::uint64_t framesLost = 0;
  std::uint64_t refused = 0;
  std::uint64_t dropped = 0;
  PauseFigures machinePauses;      // the machine's own, over the window

  double cpuMsPer1000Frames() const { return windowFrames ? cpuSeconds * 1e6 / static_cast<double>(windowFrames) : 0; }
  double switchesPer1000Frames() const {
    return windowFrames ? 1000.0 * static_cast<double>(contextSwitches) / static_cast<double>(windowFrames) : 0;
  }
  double cpuShareOfCore() const { return windowSeconds > 0 ? cpuSeconds / windowSeconds : 0; }
  double rssKbPerNotebook() const {
    return connected ? static_cast<double>(loadedRssKb - idleRssKb) / static_cast<double>(connected) : 0;
  }
};

struct StormFigures {
  std::size_t notebooks = 0;
  std::size_t registered = 0;           // listed online with the new connection's hello
  std::optional<double> registeredSeconds;  // from the drop until all were registered again
  double dialSeconds = 0;               // until the tool had dialed them all again
  std::uint64_t refused = 0;
  std::uint64_t dropped = 0;
  std::uint64_t framesLost = 0;         // after the storm
  std::size_t machinesCurrent = 0;      // "maquinas.json" entries written from the new hellos
};

struct RunReport {
  RunOptions options;
  std::size_t thumbBytes = 0, liveBytes = 0;
  std::string loadBefore, loadAfter;
  TargetFigures console;
  std::optional<TargetFigures> sink;
  PanelFigures panel;
  std::optional<PanelFigures> sinkPanel;  // the same tabs against the sink's fixed replies
  std::optional<StormFigures> storm;
  std::vector<std::string> unexpectedLog;
  std::string keptDir;  // where the console's data stayed (-keep)
  std::string error;  // the run could not be carried out

  // Correctness faults (the performance figures are for people to judge).
  std::vector<std::string> faults() const;
};

}  // namespace tavelo::bench
