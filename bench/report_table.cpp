#include "bench/report_table.h"

#include <functional>
#include <string>

namespace tavelo::bench {

namespace {

constexpr std::size_t kShownLogLines = 5;

std::string number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ratio(double console, double sink) { return sink > 0 ? number(console / sink, 2) : "-"; }

void header(std::FILE* out, const RunReport& r) {
  const RunOptions& o = r.options;
  std::fprintf(out, "\nload run: %d notebooks, %zu-byte thumbnails at %g/s", o.notebooks, r.thumbBytes, o.fps);
  if (o.live) std::fprintf(out, " (%d live: %zu-byte frames at %g/s)", o.live, r.liveBytes, o.liveFps);
  std::fprintf(out, ", %d panel tab(s), %d s measured after %d s of warm-up\n", o.tabs, o.seconds, o.warmup);
  std::fprintf(out, "load average before: %s   after: %s\n", r.loadBefore.c_str(), r.loadAfter.c_str());
  if (!r.keptDir.empty()) std::fprintf(out, "console data kept in %s\n", r.keptDir.c_str());
}

// One table row: the console's figure, the sink's, and their ratio when it means something.
void row(std::FILE* out, const RunReport& r, const char* name, const std::function<double(const TargetFigures&)>& get,
         int decimals, bool withRatio) {
  const double c = get(r.console);
  std::fprintf(out, "  %-34s %14s", name, number(c, decimals).c_str());
  if (r.sink) {
    const double s = get(*r.sink);
    std::fprintf(out, " %14s %14s", number(s, decimals).c_str(), withRatio ? ratio(c, s).c_str() : "");
  }
  std::fprintf(out, "\n");
}

void targets(std::FILE* out, const RunReport& r) {
  std::fprintf(out, "\n  %-34s %14s", "", "console");
  if (r.sink) std::fprintf(out, " %14s %14s", "TLS sink", "console/sink");
  std::fprintf(out, "\n");
  const auto count = [](auto member) { return [member](const TargetFigures& f) { return static_cast<double>(f.*member); }; };
  row(out, r, "notebooks connected", count(&TargetFigures::connected), 0, false);
  row(out, r, "connect time (s)", [](const TargetFigures& f) { return f.connectSeconds; }, 2, false);
  row(out, r, "frames in the window", count(&TargetFigures::windowFrames), 0, false);
  row(out, r, "CPU ms per 1000 frames", [](const TargetFigures& f) { return f.cpuMsPer1000Frames(); }, 1, true);
  row(out, r, "context switches per 1000 frames", [](const TargetFigures& f) { return f.switchesPer1000Frames(); }, 0,
      true);
  row(out, r, "CPU % of one core", [](const TargetFigures& f) { return 100 * f.cpuShareOfCore(); }, 1, true);
  row(out, r, "RSS idle (MiB)", [](const TargetFigures& f) { return f.idleRssKb / 1024.0; }, 1, false);
  row(out, r, "RSS loaded (MiB)", [](const TargetFigures& f) { return f.loadedRssKb / 1024.0; }, 1, false);
  row(out, r, "RSS per notebook (KiB)", [](const TargetFigures& f) { return f.rssKbPerNotebook(); }, 1, true);
  row(out, r, "frames sent", count(&TargetFigures::framesSent), 0, false);
  row(out, r, "frames lost", count(&TargetFigures::framesLost), 0, false);
  row(out, r, "connections refused", count(&TargetFigures::refused), 0, false);
  row(out, r, "connections dropped", count(&TargetFigures::dropped), 0, false);
  row(out, r, "machine pauses over 2 ms", [](const TargetFigures& f) { return f.machinePauses.pauses; }, 0, false);
  row(out, r, "longest machine pause (ms)", [](const TargetFigures& f) { return f.machinePauses.longestMs; }, 1,
      false);
  row(out, r, "load generator CPU % of a core",
      [](const TargetFigures& f) { return f.windowSeconds > 0 ? 100 * f.loadgenCpuSeconds / f.windowSeconds : 0; }, 1,
      false);
}

void latencyRow(std::FILE* out, const char* name, const LatencySamples& console, const LatencySamples* sink) {
  std::fprintf(out, "  %-34s %8.2f %8.2f %8zu", name, console.percentileMs(0.5), console.percentileMs(0.99),
               console.count());
  if (sink)
    std::fprintf(out, " %8.2f %8.2f %8zu %8s", sink->percentileMs(0.5), sink->percentileMs(0.99), sink->count(),
                 ratio(console.percentileMs(0.99), sink->percentileMs(0.99)).c_str());
  std::fprintf(out, "\n");
}

void panel(std::FILE* out, const RunReport& r) {
  if (r.options.tabs == 0) return;
  const PanelFigures& p = r.panel;
  const PanelFigures* sink = r.sinkPanel ? &*r.sinkPanel : nullptr;
  std::fprintf(out, "\n  %-34s %26s", "", "console");
  if (sink) std::fprintf(out, " %26s", "sink (fixed replies)");
  std::fprintf(out, "\n  %-34s %8s %8s %8s", "panel requests", "p50 ms", "p99 ms", "count");
  if (sink) std::fprintf(out, " %8s %8s %8s %8s", "p50 ms", "p99 ms", "count", "p99 c/s");
  std::fprintf(out, "\n");
  latencyRow(out, "GET /api/agents", p.agents, sink ? &sink->agents : nullptr);
  latencyRow(out, "GET /api/frame", p.frames, sink ? &sink->frames : nullptr);
  std::fprintf(out, "  %-34s %8llu", "failed requests", static_cast<unsigned long long>(p.errors));
  if (sink) std::fprintf(out, " %17s %8llu", "", static_cast<unsigned long long>(sink->errors));
  std::fprintf(out, "\n");
}

void storm(std::FILE* out, const RunReport& r) {
  if (!r.storm) return;
  const StormFigures& s = *r.storm;
  std::fprintf(out, "\n  reconnect storm of %zu notebooks\n", s.notebooks);
  const std::string registered = s.registeredSeconds ? number(*s.registeredSeconds, 2) + " s"
                                                     : "never (" + std::to_string(s.registered) + " did)";
  std::fprintf(out, "  %-34s %s\n", "all registered again after", registered.c_str());
  std::fprintf(out, "  %-34s %s s\n", "all dialed again after", number(s.dialSeconds, 2).c_str());
  std::fprintf(out, "  %-34s %llu / %llu\n", "refused / dropped", static_cast<unsigned long long>(s.refused),
               static_cast<unsigned long long>(s.dropped));
  std::fprintf(out, "  %-34s %llu\n", "frames lost afterwards", static_cast<unsigned long long>(s.framesLost));
  std::fprintf(out, "  %-34s %zu of %zu current\n", "maquinas.json entries", s.machinesCurrent, s.notebooks);
}

void faults(std::FILE* out, const RunReport& r) {
  std::fprintf(out, "\n  %-34s %zu\n", "unexpected console log lines", r.unexpectedLog.size());
  for (std::size_t i = 0; i < r.unexpectedLog.size() && i < kShownLogLines; ++i)
    std::fprintf(out, "    %s\n", r.unexpectedLog[i].c_str());
  const std::vector<std::string> found = r.faults();
  std::fprintf(out, "\nfaults: %s\n", found.empty() ? "none" : "");
  for (const std::string& f : found) std::fprintf(out, "  - %s\n", f.c_str());
}

}  // namespace

void printReport(std::FILE* out, const RunReport& r) {
  header(out, r);
  if (r.error.empty()) {
    targets(out, r);
    panel(out, r);
    storm(out, r);
  }
  faults(out, r);
}

}  // namespace tavelo::bench
