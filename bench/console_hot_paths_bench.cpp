// Micro-benchmarks of the console's hot paths under a school's worth of notebooks: a frame
// arriving from a notebook, the panel's notebook list (asked again at once, and a second of
// frames later), and a command to every notebook.
// Run: build/bench/console_hot_paths
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/scratch_dir.h"
#include "bench/stand_in_connection.h"
#include "professor/features/features.h"
#include "proto/msg.h"
#include "proto/version.h"

namespace {

using namespace tavelo;
using namespace tavelo::professor;

proto::Msg helloFor(int i) {
  proto::Msg hello;
  hello.T = "hello";
  char id[33];
  std::snprintf(id, sizeof id, "be4c%028x", i);
  hello.ID = id;
  hello.Host = "SALA-PC" + std::to_string(i);
  hello.User = "ESCOLA\\aluno" + std::to_string(i);
  hello.Macs = {"02:00:5e:10:00:01", "02:00:5e:10:00:02"};
  hello.Ver = std::string(proto::kAgentVersion);
  hello.Via = "Wi-Fi";
  hello.Ed = "Windows 11 Education";
  return hello;
}

constexpr const char* kPanelKey = "chave-do-painel-de-medida";

// The console's kernels and capabilities over one registry, with nothing posted anywhere.
struct School {
  bench::ScratchDir dir{false};
  std::unique_ptr<ConsoleOs> os = makeConsoleOs();
  std::vector<std::function<void()>> posted;  // background work, run only where a bench says so
  Kernels console{Options{}, dir.path(), *os, [this](std::function<void()> fn) { posted.push_back(std::move(fn)); }};
  std::vector<std::unique_ptr<net::WsSession>> links;
  net::HttpRequest agentsRequest;
  net::HttpRequest commandRequest;

  explicit School(int notebooks) {
    registerFeatures(console);
    for (int i = 0; i < notebooks; ++i) {
      // One address each, as in a classroom: new identifiers from one address are rate-limited.
      const std::string ip = "10.0." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
      links.push_back(console.hub.open(std::make_shared<bench::StandInConnection>(ip)));
      std::string hello = proto::encode(helloFor(i));
      links.back()->onMessage(hello, net::MessageKind::text);
    }
    agentsRequest.method = "GET";
    agentsRequest.path = "/api/agents";
    console.panel.setKey(kPanelKey);
    agentsRequest.headers = {{"Host", console.options.panelAddress}, {"X-Painel-Chave", kPanelKey}};
    commandRequest = agentsRequest;
    commandRequest.method = "POST";
    commandRequest.path = "/api/cmd";
    commandRequest.headers.push_back({"Origin", "http://" + console.options.panelAddress});
    commandRequest.headers.push_back({"Content-Type", "application/json"});
    commandRequest.body = R"({"t":"cmd","c":"msg","text":"Atenção: a prova começa em cinco minutos. Guardem o material.","ids":[]})";
    posted.clear();  // the pushes on connect and the saves of the known machines
  }
  void runPosted() {
    for (auto& fn : std::exchange(posted, {})) fn();
  }
};

std::string frameMessage(std::size_t jpegBytes) {
  std::string message(1 + jpegBytes, '\x5a');
  message[0] = '\x01';
  return message;
}

void frameIngest(benchmark::State& state) {
  School school(1);
  const std::string frame = frameMessage(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string read = frame;  // what the listener reads the frame into, which the console keeps
    school.links[0]->onMessage(read, net::MessageKind::binary);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(frameIngest)->Arg(30 * 1024)->Arg(150 * 1024);

void apiAgents(benchmark::State& state) {
  School school(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(school.console.panel.handle(school.agentsRequest));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(apiAgents)->Arg(40)->Arg(500)->Unit(benchmark::kMicrosecond);

// The list as a panel tab asks for it, once a second: meanwhile every notebook sent a thumbnail and
// a heartbeat, handled on another thread as on the console's I/O threads, so the records come
// from another core's cache and the list's own data has been pushed out by the frames' bytes.
void apiAgentsASecondLater(benchmark::State& state) {
  School school(static_cast<int>(state.range(0)));
  const std::string frame = frameMessage(30 * 1024);
  const std::string heartbeat = R"({"t":"hb"})";
  for (auto _ : state) {
    state.PauseTiming();
    std::thread([&] {
      for (auto& link : school.links) {
        std::string frameRead = frame, heartbeatRead = heartbeat;  // the listener's read buffers
        link->onMessage(frameRead, net::MessageKind::binary);
        link->onMessage(heartbeatRead, net::MessageKind::text);
      }
    }).join();
    state.ResumeTiming();
    benchmark::DoNotOptimize(school.console.panel.handle(school.agentsRequest));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(apiAgentsASecondLater)->Arg(500)->Unit(benchmark::kMicrosecond);

// A notice to every notebook, through the panel's command route: parse, count, encode, queue to
// every writer, then the job that starts their writes (the stand-in connections complete each at once).
void apiCmdToAll(benchmark::State& state) {
  School school(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto reply = school.console.panel.handle(school.commandRequest);
    if (reply.status != 200) state.SkipWithError(("status " + std::to_string(reply.status) + ": " + *reply.body).c_str());
    benchmark::DoNotOptimize(reply);
    school.runPosted();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(apiCmdToAll)->Arg(40)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
