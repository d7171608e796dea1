// Files both ways under load, against the real console and, in the same run, the TLS sink:
//  - fan-out: a random file posted to "/api/send" goes to every notebook, which checks each byte as
//    it arrives; the sink pushes the same bytes in the same messages to as many connections;
//  - delivery: one notebook uploads the file as the agent does; the console stores it, the sink
//    throws it away and answers the closing message.
// Throughput is read as the console's share of the sink's; the console's resident memory is
// sampled through each transfer. A fresh console and sink per run; the order of the two targets
// alternates between runs. Exits 1 when a transfer could not be measured.
//
//   file_transfers [-scenario both|fanout|delivery] [-notebooks 30] [-mib 100] [-runs 3] [-settle 5]
//                  [-console <professor>] [-sink <ws_sink>] [-keep]
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/flags.h"
#include "base/strings.h"
#include "bench/bounded_flag.h"
#include "bench/console_process.h"
#include "bench/file_report.h"
#include "bench/file_scenarios.h"
#include "bench/proc_stats.h"
#include "bench/scratch_dir.h"
#include "bench/sink_process.h"
#include "bench/stop_signal.h"
#include "bench/target_programs.h"
#include "net/runtime.h"

namespace {

using namespace tavelo;
using namespace tavelo::bench;
namespace fs = std::filesystem;

constexpr const char* kProgram = "file_transfers";
constexpr const char* kFileName = "bench-arquivo.bin";

struct Options {
  bool fanOut = true, delivery = true;
  int notebooks = 30;
  int mib = 100;
  int runs = 3;
  int settleSeconds = 5;
  bool keep = false;
  fs::path console, sink;
};

// Random bytes, so nothing on the way can make them smaller.
std::string randomFile(std::size_t size) {
  std::mt19937_64 random(20240612);
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; i += sizeof(std::uint64_t)) {
    const std::uint64_t word = random();
    std::memcpy(data.data() + i, &word, std::min(sizeof word, size - i));
  }
  return data;
}

// The console's and the sink's processes for one run, in a scratch directory of their own.
struct Targets {
  std::unique_ptr<ConsoleProcess> console;
  std::unique_ptr<SinkProcess> sink;
  fs::path deliveryFile;  // where the console stores the delivery
};

std::optional<Targets> launch(const Options& o, const fs::path& dir, std::string& error) {
  Targets t;
  t.console = ConsoleProcess::launch(o.console, dir, error);
  if (!t.console) return std::nullopt;
  t.sink = launchSinkBeside(*t.console, o.sink, dir, "[]", "-", error);
  if (!t.sink) return std::nullopt;
  t.deliveryFile = dir / "entregas" / hostName(0) / kFileName;
  return t;
}

TransferTarget consoleTarget(const Targets& t, std::uint64_t size) {
  return {Target{t.console->agentPort(), t.console->token()}, t.console->panel(), t.console->pid(),
          [file = t.deliveryFile, size](bool) {
            std::error_code ec;
            return fs::file_size(file, ec) == size && !ec;
          }};
}

TransferTarget sinkTarget(const Targets& t, const std::string& panelKey) {
  return {Target{t.sink->port(), "arquivos"}, PanelAccess{t.sink->panelPort(), panelKey}, t.sink->pid(),
          [](bool answered) { return answered; }};
}

using Measure = TransferFigures (*)(net::Runtime&, const TransferTarget&, const std::string&, const TransferPlan&);

// Both targets, in the order this run takes them.
void measureBoth(ScenarioRuns& runs, Measure measure, const Targets& t, const std::string& data,
                 const TransferPlan& plan, bool consoleFirst) {
  net::Runtime runtime(2, 1);
  const TransferTarget console = consoleTarget(t, data.size()), sink = sinkTarget(t, t.console->panel().key);
  if (consoleFirst) runs.console.push_back(measure(runtime, console, data, plan));
  runs.sink.push_back(measure(runtime, sink, data, plan));
  if (!consoleFirst) runs.console.push_back(measure(runtime, console, data, plan));
}

// The console's stored delivery must be the very bytes sent.
void checkStoredDelivery(TransferFigures& console, const fs::path& file, const std::string& data) {
  if (console.fault.empty() && readFile(file, data.size() + 1) != data)
    console.fault = "the stored delivery differs from the file sent";
}

bool runOnce(const Options& o, int run, const std::string& data, std::vector<ScenarioRuns>& scenarios) {
  ScratchDir dir(o.keep);
  std::string error;
  auto targets = launch(o, dir.path(), error);
  if (!targets) return std::fprintf(stderr, "file_transfers: %s\n", error.c_str()), false;
  const bool consoleFirst = run % 2 == 1;
  const TransferPlan plan{o.notebooks, kFileName, std::chrono::seconds(o.settleSeconds)};
  std::printf("\nrun %d of %d (%s first); load %s\n", run + 1, o.runs, consoleFirst ? "console" : "sink",
              loadAverage().c_str());
  for (ScenarioRuns& runs : scenarios) {
    if (runs.kind == ScenarioRuns::fanOut) {
      measureBoth(runs, measureFanOut, *targets, data, plan, consoleFirst);
    } else {
      measureBoth(runs, measureDelivery, *targets, data, plan, consoleFirst);
      checkStoredDelivery(runs.console.back(), targets->deliveryFile, data);
    }
    printRun(stdout, runs, static_cast<std::size_t>(run));
    std::fflush(stdout);
  }
  targets->sink->stopAndCountFrames();
  targets->console->stop();
  return true;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  std::string scenario = "both", notebooks = "30", mib = "100", runs = "3", settle = "5";
  FlagSet flags(kProgram);
  const TargetPrograms programs(flags);
  flags.addString("scenario", &scenario, "both, fanout or delivery");
  flags.addString("notebooks", &notebooks, "notebooks the fan-out sends to");
  flags.addString("mib", &mib, "size of the file in MiB (the console takes deliveries of at most 100)");
  flags.addString("runs", &runs, "runs, each with a fresh console and sink");
  flags.addString("settle", &settle, "seconds between connecting and sending");
  flags.addBool("keep", &o.keep, "keep the scratch directories");
  flags.parseOrExit(argc, argv);
  if (scenario != "both" && scenario != "fanout" && scenario != "delivery") {
    std::fprintf(stderr, "file_transfers: -scenario is both, fanout or delivery\n");
    std::exit(2);
  }
  o.fanOut = scenario != "delivery";
  o.delivery = scenario != "fanout";
  o.notebooks = boundedFlag(flags, kProgram, "notebooks", notebooks, 1, 500);
  o.mib = boundedFlag(flags, kProgram, "mib", mib, 1, 100);
  o.runs = boundedFlag(flags, kProgram, "runs", runs, 1, 50);
  o.settleSeconds = boundedFlag(flags, kProgram, "settle", settle, 0, 60);
  o.console = programs.console();
  o.sink = programs.sink();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  installStopSignals();
  const std::string data = randomFile(static_cast<std::size_t>(o.mib) << 20);
  std::vector<ScenarioRuns> scenarios;
  if (o.fanOut) scenarios.push_back({ScenarioRuns::fanOut, "fan-out", o.notebooks, data.size(), {}, {}});
  if (o.delivery) scenarios.push_back({ScenarioRuns::delivery, "delivery", 1, data.size(), {}, {}});
  for (int run = 0; run < o.runs && !stopRequested(); ++run)
    if (!runOnce(o, run, data, scenarios)) return 1;
  printMedians(stdout, scenarios);
  bool faulty = false;
  for (const ScenarioRuns& runs : scenarios)
    for (const auto* figures : {&runs.sink, &runs.console})
      for (const TransferFigures& f : *figures) faulty = faulty || !f.fault.empty();
  return faulty ? 1 : 0;
}
