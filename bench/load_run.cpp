#include "bench/load_run.h"

#include <cstdio>

#include "base/files.h"
#include "bench/baseline_replies.h"
#include "bench/console_process.h"
#include "bench/console_replies.h"
#include "bench/proc_stats.h"
#include "bench/sample_jpeg.h"
#include "bench/scratch_dir.h"
#include "bench/sink_process.h"
#include "bench/steady_phase.h"
#include "bench/stop_signal.h"
#include "bench/storm.h"
#include "bench/stored_frames.h"

namespace tavelo::bench {

namespace {

// The tool's own network runtime: its sockets never block a thread.
constexpr int kIoThreads = 2;
constexpr int kWorkers = 1;
constexpr std::chrono::seconds kSettle{1};

// Thumbnails: 480 pixels wide at quality 55; live frames: 1280 pixels at quality 65.
JpegSpec thumbSpec(const RunOptions& o) { return {480, 270, 55, static_cast<std::size_t>(o.frameKb) * 1024}; }
JpegSpec liveSpec(const RunOptions& o) { return {1280, 720, 65, static_cast<std::size_t>(o.liveKb) * 1024}; }

FleetPlan planOf(const RunOptions& o) { return {o.notebooks, o.live, o.fps, o.liveFps, o.senders}; }

// Progress on standard error, so a long run shows where it is; the table goes to standard output.
void progress(const char* what) { std::fprintf(stderr, "loadgen: %s\n", what); }

std::int64_t settledRssKb(pid_t pid) {
  sleepUnlessStopped(kSettle);
  return residentKbOf(pid).value_or(0);
}

// The sink's panel answers with the console's list for this fleet and a thumbnail.
std::unique_ptr<SinkProcess> launchSink(const RunOptions& o, const ScratchDir& dir, const ConsoleProcess& console,
                                        const std::string& thumb, std::string& error) {
  return launchSinkBeside(console, o.sink, dir.path(), baselineAgentsReply(o.notebooks, kSteadyPhase), thumb, error);
}

void sinkPhase(SinkProcess& sink, const std::string& panelKey, net::Runtime& runtime, const RunOptions& o,
               const std::string& thumb, const std::string& live, RunReport& report) {
  progress("baseline: the same traffic into the TLS sink");
  const std::int64_t idle = settledRssKb(sink.pid());
  TargetFigures f;
  {
    Fleet fleet(runtime, Target{sink.port(), "baseline", o.oneAddress}, planOf(o), thumb, live);
    PanelTabs tabs(PanelAccess{sink.panelPort(), panelKey}, o.tabs);
    f = runSteadyPhase(fleet, sink.pid(), idle, o, o.tabs > 0 ? &tabs : nullptr);
    report.sinkPanel = tabs.figures();
    fleet.stopStreaming();
    sleepUnlessStopped(kSettle);  // let the last frames arrive before the connections close
  }
  const auto received = sink.stopAndCountFrames().value_or(0);
  f.framesLost = f.framesSent > received ? f.framesSent - received : 0;
  report.sink = f;
}

void consolePhase(ConsoleProcess& console, net::Runtime& runtime, const RunOptions& o, const std::string& thumb,
                  const std::string& live, RunReport& report) {
  progress("the console under load");
  const std::int64_t idle = settledRssKb(console.pid());
  Fleet fleet(runtime, Target{console.agentPort(), console.token(), o.oneAddress}, planOf(o), thumb, live);
  PanelTabs tabs(console.panel(), o.tabs);
  report.console = runSteadyPhase(fleet, console.pid(), idle, o, o.tabs > 0 ? &tabs : nullptr);
  report.panel = tabs.figures();
  fleet.stopStreaming();
  report.console.framesLost = framesNotStored(fleet, console.panel());
  if (!o.storm || stopRequested()) return;
  progress("reconnect storm");
  report.storm = runStorm(fleet, console);
}

}  // namespace

RunReport runLoad(const RunOptions& o) {
  RunReport report;
  report.options = o;
  report.loadBefore = loadAverage();
  const std::string thumb = makeSampleJpeg(thumbSpec(o)), live = makeSampleJpeg(liveSpec(o));
  report.thumbBytes = thumb.size();
  report.liveBytes = live.size();
  if (thumb.empty() || live.empty()) {
    report.error = "the JPEG encoder failed";
    return report;
  }
  ScratchDir dir(o.keep);
  if (dir.path().empty()) {
    report.error = "cannot make a scratch directory";
    return report;
  }
  if (o.keep) report.keptDir = dir.path().string();
  auto console = ConsoleProcess::launch(o.console, dir.path(), report.error);
  if (!console) return report;
  std::unique_ptr<SinkProcess> sink;
  if (o.baseline) {
    sink = launchSink(o, dir, *console, thumb, report.error);
    if (!sink) return report;
  }

  {
    net::Runtime runtime(kIoThreads, kWorkers);  // outlives every fleet
    if (sink) sinkPhase(*sink, console->panel().key, runtime, o, thumb, live, report);
    if (!stopRequested()) consolePhase(*console, runtime, o, thumb, live, report);
  }
  if (stopRequested()) report.error = "interrupted";
  report.unexpectedLog = unexpectedLogLines(console->output());
  console->stop();
  report.loadAfter = loadAverage();
  return report;
}

}  // namespace tavelo::bench
