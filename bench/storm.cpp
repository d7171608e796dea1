#include "bench/storm.h"

#include <algorithm>
#include <thread>

#include "bench/console_replies.h"
#include "bench/http_client.h"
#include "bench/stop_signal.h"
#include "bench/stored_frames.h"

namespace tavelo::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStormPhase = "storm";
constexpr std::chrono::seconds kStreamLimit{90};
constexpr std::chrono::seconds kRegisterLimit{30};
constexpr std::chrono::seconds kAfterStorm{3};
constexpr std::chrono::seconds kSaveLimit{10};

// Cards online whose last hello came from the storm's connections.
std::size_t registeredAgain(HttpClient& panel) {
  auto reply = panel.get("/api/agents");
  auto cards = reply && reply->status == 200 ? parseCards(reply->body) : std::nullopt;
  if (!cards) return 0;
  return static_cast<std::size_t>(
      std::count_if(cards->begin(), cards->end(), [](const Card& c) { return c.online && c.user == kStormPhase; }));
}

std::size_t machinesCurrent(const ConsoleProcess& console) {
  return machinesWithUser(console.readData("maquinas.json").value_or(""), kStormPhase).value_or(0);
}

}  // namespace

StormFigures runStorm(Fleet& fleet, ConsoleProcess& console) {
  StormFigures f;
  f.notebooks = fleet.notebooks().size();
  const FleetCounters before = fleet.counters();
  HttpClient panel(console.panel());
  fleet.startStreaming(kStreamLimit);

  const auto start = Clock::now();
  fleet.dropAll();
  std::thread redial([&] {
    fleet.connectAll(kStormPhase);
    f.dialSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  });
  const bool all = waitUntil([&] { return (f.registered = registeredAgain(panel)) == f.notebooks; }, kRegisterLimit);
  if (all) f.registeredSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  redial.join();

  sleepUnlessStopped(kAfterStorm);
  fleet.stopStreaming();
  f.framesLost = framesNotStored(fleet, console.panel());
  waitUntil([&] { return (f.machinesCurrent = machinesCurrent(console)) == f.notebooks; }, kSaveLimit);

  const FleetCounters after = fleet.counters();
  f.refused = after.refused - before.refused;
  f.dropped = after.dropped - before.dropped;
  return f;
}

}  // namespace tavelo::bench
