#include "bench/steady_phase.h"

#include "bench/pause_watch.h"
#include "bench/proc_stats.h"
#include "bench/stop_signal.h"

namespace tavelo::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Streaming may go on after the window (the loss check and the storm follow it).
constexpr std::chrono::seconds kStreamingSlack{60};

struct Snapshot {
  Clock::time_point at;
  double cpu = 0, ownCpu = 0;
  std::uint64_t switches = 0;
  std::uint64_t frames = 0;
};

Snapshot snapshot(const Fleet& fleet, pid_t pid) {
  return {Clock::now(), cpuSecondsOf(pid).value_or(0), ownCpuSeconds().value_or(0),
          contextSwitchesOf(pid).value_or(0), fleet.counters().framesSent};
}

}  // namespace

TargetFigures runSteadyPhase(Fleet& fleet, pid_t pid, std::int64_t idleRssKb, const RunOptions& options,
                             PanelTabs* tabs) {
  TargetFigures f;
  f.idleRssKb = idleRssKb;
  const auto connectStart = Clock::now();
  f.connected = fleet.connectAll(kSteadyPhase);
  f.connectSeconds = std::chrono::duration<double>(Clock::now() - connectStart).count();

  const std::chrono::seconds warmup(options.warmup), window(options.seconds);
  fleet.startStreaming(warmup + window + kStreamingSlack);
  // The tabs open with the streaming and count from the window on, as the frames do: the window
  // sees a panel that has been open a while (its first list writes every card, later ones only
  // what changed).
  if (tabs) tabs->start(warmup + window + kStreamingSlack, Clock::now() + warmup);
  sleepUnlessStopped(warmup);
  PauseWatch pauses;
  const Snapshot begin = snapshot(fleet, pid);
  pauses.start(window + kStreamingSlack);
  sleepUnlessStopped(std::chrono::seconds(options.seconds));
  const Snapshot end = snapshot(fleet, pid);
  f.machinePauses = pauses.stop();
  f.loadedRssKb = residentKbOf(pid).value_or(0);
  if (tabs) tabs->stop();

  f.windowSeconds = std::chrono::duration<double>(end.at - begin.at).count();
  f.windowFrames = end.frames - begin.frames;
  f.cpuSeconds = end.cpu - begin.cpu;
  f.contextSwitches = end.switches - begin.switches;
  f.loadgenCpuSeconds = end.ownCpu - begin.ownCpu;
  const FleetCounters counters = fleet.counters();
  f.framesSent = counters.framesSent;
  f.refused = counters.refused;
  f.dropped = counters.dropped;
  return f;
}

}  // namespace tavelo::bench
