// A command to a whole room, against the real console and, in the same run, the TLS sink: the
// panel posts a notice for every notebook to "/api/cmd", and listening notebooks note when it
// arrives. Measured per round: the time until the POST was answered and until the last notebook
// had the message; read as ratios to the console with a classroom's 40 notebooks and to the
// sink writing the same message to as many connections. Exits 1 when a round did not reach
// every notebook.
//
//   command_fanout [-notebooks 500] [-rounds 30] [-settle 3] [-server-cpus 0] [-console <professor>]
//                  [-sink <ws_sink>]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/flags.h"
#include "bench/bounded_flag.h"
#include "bench/console_process.h"
#include "bench/cpu_pinning.h"
#include "bench/listening_notebooks.h"
#include "bench/open_files.h"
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
using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "command_fanout";
constexpr int kClassroom = 40;
constexpr std::chrono::milliseconds kArrivalLimit{10000};
constexpr std::chrono::milliseconds kBetweenRounds{100};
// The notebooks' side reads with more I/O threads than the console writes with (2): with as few,
// decrypting 500 arrivals took longer than sending them, and the bench timed its own reading.
constexpr int kReaderIoThreads = 6;

struct Options {
  int notebooks = 500;
  int rounds = 30;
  int settleSeconds = 3;
  int serverCpus = 0;  // 0: the console and the sink run anywhere
  fs::path console, sink;
};

struct Timings {
  std::string name;
  std::vector<double> answeredMs, lastArrivalMs;
  int failedRounds = 0;
  double cpuMsPerCommand = 0;  // the answering process's, all threads, over the rounds
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5))];
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Rounds of one notice each to every notebook of the room, spaced so that none overlaps the next.
Timings measure(net::Runtime& runtime, const std::string& name, const Target& target, const PanelAccess& panel,
                pid_t server, int notebooks, const Options& o) {
  Timings t{name, {}, {}, 0, 0};
  ListeningNotebooks room(runtime, target, notebooks);
  sleepUnlessStopped(std::chrono::seconds(o.settleSeconds));  // the console's pushes on connect
  HttpClient client(panel);
  const auto cpuBefore = cpuSecondsOf(server);
  int round = 0;
  for (; round < o.rounds && !stopRequested(); ++round) {
    const std::string marker = "aviso-de-medida-" + std::to_string(round);
    room.expect(marker);
    const std::string body = R"({"t":"cmd","c":"msg","text":")" + marker + R"(","ids":[]})";
    const auto sent = Clock::now();
    const auto reply = client.post("/api/cmd", body, "application/json");
    const auto answered = Clock::now();
    const auto last = room.waitAllArrived(kArrivalLimit);
    if (!reply || reply->status != 200 || !last || room.connected() != notebooks) {
      ++t.failedRounds;
      continue;
    }
    t.answeredMs.push_back(msBetween(sent, answered));
    t.lastArrivalMs.push_back(msBetween(sent, *last));
    room.heartbeatWhenDue();
    sleepUnlessStopped(kBetweenRounds);
  }
  const auto cpuAfter = cpuSecondsOf(server);
  if (cpuBefore && cpuAfter && round > 0) t.cpuMsPerCommand = (*cpuAfter - *cpuBefore) * 1000 / round;
  return t;
}

void printTable(const Timings& classroom, const Timings& school, const Timings& sink) {
  std::printf("\n%-34s %10s %10s %10s %10s %12s\n", "", "answer p50", "answer p90", "last p50", "last p90",
              "CPU/command");
  for (const Timings* t : {&classroom, &school, &sink})
    std::printf("%-34s %8.2fms %8.2fms %8.2fms %8.2fms %10.2fms\n", t->name.c_str(), percentile(t->answeredMs, 0.5),
                percentile(t->answeredMs, 0.9), percentile(t->lastArrivalMs, 0.5), percentile(t->lastArrivalMs, 0.9),
                t->cpuMsPerCommand);
  const auto ratio = [](const Timings& a, const Timings& b) {
    const double below = percentile(b.lastArrivalMs, 0.5);
    return below > 0 ? percentile(a.lastArrivalMs, 0.5) / below : 0.0;
  };
  std::printf("\nlast notebook reached, p50: %s / %s = %.2f   %s / %s = %.2f\n", school.name.c_str(),
              classroom.name.c_str(), ratio(school, classroom), school.name.c_str(), sink.name.c_str(),
              ratio(school, sink));
  if (sink.cpuMsPerCommand > 0)
    std::printf("CPU per command: %s / %s = %.2f\n", school.name.c_str(), sink.name.c_str(),
                school.cpuMsPerCommand / sink.cpuMsPerCommand);
}

Options parseOptions(int argc, char** argv) {
  Options o;
  std::string notebooks = "500", rounds = "30", settle = "3", serverCpus = "0";
  FlagSet flags(kProgram);
  const TargetPrograms programs(flags);
  flags.addString("notebooks", &notebooks, "notebooks of the large room (the classroom has 40)");
  flags.addString("rounds", &rounds, "commands timed per room");
  flags.addString("settle", &settle, "seconds between connecting and the first command");
  flags.addString("server-cpus", &serverCpus,
                  "processors the console and the sink run on (the first ones; the notebooks get the rest; 0: anywhere)");
  flags.parseOrExit(argc, argv);
  o.notebooks = boundedFlag(flags, kProgram, "notebooks", notebooks, 1, 2000);
  o.rounds = boundedFlag(flags, kProgram, "rounds", rounds, 1, 1000);
  o.settleSeconds = boundedFlag(flags, kProgram, "settle", settle, 0, 60);
  o.serverCpus = boundedFlag(flags, kProgram, "server-cpus", serverCpus, 0, 64);
  o.console = programs.console();
  o.sink = programs.sink();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  installStopSignals();
  raiseOpenFileLimit();
  ScratchDir dir(false);
  std::string error;
  auto console = ConsoleProcess::launch(o.console, dir.path(), error);
  auto sink = console ? launchSinkBeside(*console, o.sink, dir.path(), "[]", "-", error) : nullptr;
  if (!sink) return std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str()), 1;
  if (o.serverCpus > 0 && !(pinToFirstProcessors(console->pid(), o.serverCpus, error) &&
                            pinToFirstProcessors(sink->pid(), o.serverCpus, error) &&
                            pinSelfPastProcessors(o.serverCpus, error)))
    return std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str()), 1;
  std::printf("command to every notebook: %d rounds per room; load %s\n", o.rounds, loadAverage().c_str());
  net::Runtime runtime(kReaderIoThreads, 1);
  const Target toConsole{console->agentPort(), console->token()};
  const int classroom = std::min(kClassroom, o.notebooks);
  const Timings small = measure(runtime, "console, " + std::to_string(classroom) + " notebooks", toConsole,
                                console->panel(), console->pid(), classroom, o);
  const Timings large = measure(runtime, "console, " + std::to_string(o.notebooks) + " notebooks", toConsole,
                                console->panel(), console->pid(), o.notebooks, o);
  const Timings baseline = measure(runtime, "TLS sink, " + std::to_string(o.notebooks) + " connections",
                                   Target{sink->port(), "comandos"}, PanelAccess{sink->panelPort(), console->panel().key},
                                   sink->pid(), o.notebooks, o);
  printTable(small, large, baseline);
  sink->stopAndCountFrames();
  console->stop();
  const int failed = small.failedRounds + large.failedRounds + baseline.failedRounds;
  if (failed) std::printf("faults: %d round(s) did not reach every notebook\n", failed);
  return failed ? 1 : 0;
}
