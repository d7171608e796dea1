#include "bench/file_report.h"

#include <algorithm>

namespace tavelo::bench {

namespace {

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1024.0 * 1024.0;

double mib(std::int64_t kb) { return static_cast<double>(kb) / kKiB; }

void printFigures(std::FILE* out, const char* target, const TransferFigures& f) {
  if (!f.fault.empty()) {
    std::fprintf(out, "%-8s not measured: %s\n", target, f.fault.c_str());
    return;
  }
  std::fprintf(out, "%-8s %8.2f %9.1f %9.2f %11.1f %9.1f %9.1f %13.1f\n", target, f.seconds, f.mibPerSecond(), f.cpuSeconds,
               mib(f.rss.beforeKb), mib(f.rss.peakKb), mib(f.rss.afterKb), mib(f.rss.peakKb - f.rss.beforeKb));
}

bool measured(const TransferFigures& sink, const TransferFigures& console) {
  return sink.fault.empty() && console.fault.empty() && sink.mibPerSecond() > 0;
}

// What the console's memory grew at its peak beyond the file held once, per notebook.
double extraKibPerNotebook(const ScenarioRuns& runs, const TransferFigures& console) {
  const double growth = static_cast<double>(console.rss.peakKb - console.rss.beforeKb) * kKiB;
  return (growth - static_cast<double>(runs.fileBytes)) / kKiB / runs.notebooks;
}

}  // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void printRun(std::FILE* out, const ScenarioRuns& runs, std::size_t run) {
  std::fprintf(out, "\n%s, run %zu: %d notebook(s), %.1f MiB file\n", runs.title.c_str(), run + 1, runs.notebooks,
               static_cast<double>(runs.fileBytes) / kMiB);
  std::fprintf(out, "%-8s %8s %9s %9s %11s %9s %9s %13s\n", "target", "seconds", "MiB/s", "CPU s", "RSS before", "peak",
               "after", "peak-before");
  const TransferFigures& sink = runs.sink[run];
  const TransferFigures& console = runs.console[run];
  printFigures(out, "sink", sink);
  printFigures(out, "console", console);
  if (measured(sink, console))
    std::fprintf(out, "console / sink throughput: %.2f\n", console.mibPerSecond() / sink.mibPerSecond());
}

void printMedians(std::FILE* out, const std::vector<ScenarioRuns>& scenarios) {
  std::fprintf(out, "\nmedians over the measured runs (CPU c/s: the console's CPU seconds over the sink's for the "
                    "same transfer; the console's resident memory: growth at its peak and after the transfer, in MiB "
                    "and as a share of the file; for a fan-out, what the peak held beyond the file once, in KiB per "
                    "notebook)\n");
  std::fprintf(out, "%-9s %5s %11s %14s %13s %12s %12s %12s %12s %12s\n", "scenario", "runs", "sink MiB/s",
               "console MiB/s", "console/sink", "CPU c/s", "peak growth", "growth/file", "after", "extra KiB/nb");
  for (const ScenarioRuns& runs : scenarios) {
    std::vector<double> sinkRate, consoleRate, ratio, cpuRatio, growth, share, after, extra;
    for (std::size_t i = 0; i < runs.sink.size() && i < runs.console.size(); ++i) {
      const TransferFigures& sink = runs.sink[i];
      const TransferFigures& console = runs.console[i];
      if (!measured(sink, console)) continue;
      sinkRate.push_back(sink.mibPerSecond());
      consoleRate.push_back(console.mibPerSecond());
      ratio.push_back(console.mibPerSecond() / sink.mibPerSecond());
      if (sink.cpuSeconds > 0) cpuRatio.push_back(console.cpuSeconds / sink.cpuSeconds);
      growth.push_back(mib(console.rss.peakKb - console.rss.beforeKb));
      share.push_back(growth.back() * kMiB / static_cast<double>(std::max<std::uint64_t>(runs.fileBytes, 1)));
      after.push_back(mib(console.rss.afterKb - console.rss.beforeKb));
      extra.push_back(extraKibPerNotebook(runs, console));
    }
    std::fprintf(out, "%-9s %5zu %11.1f %14.1f %13.2f %12.2f %12.1f %12.2f %12.1f", runs.title.c_str(), ratio.size(),
                 median(sinkRate), median(consoleRate), median(ratio), median(cpuRatio), median(growth), median(share),
                 median(after));
    if (runs.kind == ScenarioRuns::fanOut)
      std::fprintf(out, " %12.0f\n", median(extra));
    else
      std::fprintf(out, " %12s\n", "-");
  }
}

}  // namespace tavelo::bench
