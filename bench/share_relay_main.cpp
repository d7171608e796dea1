// The window-sharing relay under load: the teacher's 1280-wide JPEG posted at a steady rate to the
// real console's "/api/share", relayed to notebooks that read everything they get; then the same
// posts into the TLS sink's relay, which writes the same bytes to the same number of connections.
// The console's CPU per posted frame is read as a ratio to the sink's. Exits 1 when a target could
// not be measured (notebooks missing, frames relayed nowhere).
//
//   share_relay [-notebooks 30] [-fps 6] [-seconds 20] [-warmup 3] [-console <professor>] [-sink <ws_sink>]
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/flags.h"
#include "base/strings.h"
#include "bench/console_process.h"
#include "bench/http_client.h"
#include "bench/proc_stats.h"
#include "bench/sample_jpeg.h"
#include "bench/scratch_dir.h"
#include "bench/sim_notebook.h"
#include "bench/sink_process.h"
#include "bench/target_programs.h"
#include "net/runtime.h"

namespace {

using namespace tavelo;
using namespace tavelo::bench;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kWindowFrameKind = 5;

struct Options {
  int notebooks = 30;
  double fps = 6;
  int seconds = 20;
  int warmup = 3;
  std::filesystem::path console, sink;
};

// Notebooks that read and count every window frame they are sent, each on its own thread.
class ReadingRoom {
 public:
  ReadingRoom(net::Runtime& runtime, const Target& target, int count) {
    for (int i = 0; i < count; ++i) {
      auto conn = dialNotebook(runtime, target, std::uint32_t(i), "relay");
      if (!conn) continue;
      connections_.push_back(conn);
      readers_.emplace_back([this, conn] { readAll(*conn); });
    }
  }
  ~ReadingRoom() {
    for (auto& conn : connections_) conn->close();
    for (auto& reader : readers_) reader.join();
  }
  int connected() const { return int(connections_.size()); }
  std::uint64_t framesReceived() const { return frames_; }

 private:
  void readAll(net::WsClientConnection& conn) {
    std::string payload;
    net::MessageKind kind;
    while (!conn.read(payload, kind))
      if (kind == net::MessageKind::binary && !payload.empty() && std::uint8_t(payload[0]) == kWindowFrameKind) ++frames_;
  }

  std::vector<std::shared_ptr<net::WsClientConnection>> connections_;
  std::vector<std::thread> readers_;
  std::atomic<std::uint64_t> frames_{0};
};

struct Figures {
  int connected = 0;
  std::uint64_t posted = 0, written = 0, received = 0;
  double cpuSeconds = 0, windowSeconds = 0, slowestPostMs = 0;
  std::int64_t rssGrowthKb = 0;
};

// Posts `jpeg` at the options' rate for `seconds`, one request at a time, as the panel does.
void postFor(HttpClient& client, const std::string& jpeg, const Options& o, int seconds, Figures* f) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  for (auto next = Clock::now(); next < end; next += period) {
    std::this_thread::sleep_until(next);
    const auto startedAt = Clock::now();
    auto reply = client.post("/api/share?ids=all", jpeg, "image/jpeg");
    if (!f) continue;
    ++f->posted;
    if (reply && reply->status == 200) f->written += std::uint64_t(parseInt(reply->body).value_or(0));
    f->slowestPostMs = std::max(f->slowestPostMs, std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count());
  }
}

Figures measure(net::Runtime& runtime, const Target& target, const PanelAccess& panel, pid_t pid,
                const std::string& jpeg, const Options& o) {
  Figures f;
  const std::int64_t rssBefore = residentKbOf(pid).value_or(0);
  ReadingRoom room(runtime, target, o.notebooks);
  f.connected = room.connected();
  HttpClient client(panel, std::chrono::seconds(10));
  postFor(client, jpeg, o, o.warmup, nullptr);
  const std::uint64_t receivedBefore = room.framesReceived();
  const double cpuBefore = cpuSecondsOf(pid).value_or(0);
  const auto startedAt = Clock::now();
  postFor(client, jpeg, o, o.seconds, &f);
  f.cpuSeconds = cpuSecondsOf(pid).value_or(0) - cpuBefore;
  f.windowSeconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
  f.rssGrowthKb = residentKbOf(pid).value_or(0) - rssBefore;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the last frames arrive
  f.received = room.framesReceived() - receivedBefore;
  return f;
}

// What makes the figures meaningless: notebooks that never connected, frames that went nowhere.
std::vector<std::string> faultsOf(const char* name, const Figures& f, const Options& o) {
  std::vector<std::string> faults;
  if (f.connected != o.notebooks) faults.push_back(std::string(name) + ": not every notebook connected");
  if (f.posted == 0 || f.written == 0) faults.push_back(std::string(name) + ": no frame was relayed");
  if (f.received < f.written * 9 / 10) faults.push_back(std::string(name) + ": notebooks received fewer frames than written");
  return faults;
}

void printRow(const char* name, const Figures& f) {
  const double perFrameMs = f.posted ? 1000 * f.cpuSeconds / double(f.posted) : 0;
  std::printf("%-8s %9d %7llu %12llu %12llu %14.2f %10.1f %11.1f %10lld\n", name, f.connected,
              static_cast<unsigned long long>(f.posted), static_cast<unsigned long long>(f.written),
              static_cast<unsigned long long>(f.received), perFrameMs, 100 * f.cpuSeconds / f.windowSeconds,
              f.slowestPostMs, static_cast<long long>(f.rssGrowthKb));
}

void printReport(const Options& o, std::size_t jpegBytes, const Figures& sink, const Figures& console) {
  std::printf("window-sharing relay: %d notebooks, %.1f frames/s of %zu bytes, %d s window; load %s\n", o.notebooks,
              o.fps, jpegBytes, o.seconds, loadAverage().c_str());
  std::printf("%-8s %9s %7s %12s %12s %14s %10s %11s %10s\n", "target", "notebooks", "posted", "written", "received",
              "CPU ms/frame", "CPU %", "slowest ms", "RSS +KiB");
  printRow("sink", sink);
  printRow("console", console);
  if (sink.posted && console.posted && sink.cpuSeconds > 0)
    std::printf("console / sink CPU per posted frame: %.2f\n",
                (console.cpuSeconds / double(console.posted)) / (sink.cpuSeconds / double(sink.posted)));
}

Options parseOptions(int argc, char** argv) {
  Options o;
  std::string notebooks = "30", fps = "6", seconds = "20", warmup = "3";
  FlagSet flags("share_relay");
  const TargetPrograms programs(flags);
  flags.addString("notebooks", &notebooks, "reading notebooks");
  flags.addString("fps", &fps, "frames posted per second");
  flags.addString("seconds", &seconds, "length of the measured window");
  flags.addString("warmup", &warmup, "seconds of posting before the window opens");
  flags.parseOrExit(argc, argv);
  o.notebooks = int(parseInt(notebooks).value_or(30));
  o.fps = std::clamp(std::strtod(fps.c_str(), nullptr), 0.1, 60.0);
  o.seconds = int(parseInt(seconds).value_or(20));
  o.warmup = int(parseInt(warmup).value_or(3));
  o.console = programs.console();
  o.sink = programs.sink();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  const std::string jpeg = makeSampleJpeg({1280, 720, 65, 150 * 1024});
  ScratchDir dir(false);
  std::string error;
  auto console = ConsoleProcess::launch(o.console, dir.path(), error);
  if (!console) return std::fprintf(stderr, "share_relay: %s\n", error.c_str()), 1;
  auto sink = launchSinkBeside(*console, o.sink, dir.path(), "[]", jpeg, error);
  if (!sink) return std::fprintf(stderr, "share_relay: %s\n", error.c_str()), 1;
  Figures sinkFigures, consoleFigures;
  {
    net::Runtime runtime(2, 1);
    sinkFigures = measure(runtime, Target{sink->port(), "relay"}, PanelAccess{sink->panelPort(), console->panel().key},
                          sink->pid(), jpeg, o);
    consoleFigures = measure(runtime, Target{console->agentPort(), console->token()}, console->panel(), console->pid(), jpeg, o);
  }
  sink->stopAndCountFrames();
  console->stop();
  printReport(o, jpeg.size(), sinkFigures, consoleFigures);
  auto faults = faultsOf("sink", sinkFigures, o);
  for (auto& fault : faultsOf("console", consoleFigures, o)) faults.push_back(std::move(fault));
  for (const auto& fault : faults) std::printf("fault: %s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}
