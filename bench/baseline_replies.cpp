#include "bench/baseline_replies.h"

#include <memory>

#include "bench/scratch_dir.h"
#include "bench/sim_notebook.h"
#include "bench/stand_in_connection.h"
#include "professor/features/features.h"
#include "professor/features/screens/screen_slots.h"

namespace tavelo::bench {

std::string baselineAgentsReply(int notebooks, const std::string& phase) {
  ScratchDir dir{false};
  auto os = professor::makeConsoleOs();
  professor::Kernels console(professor::Options{}, dir.path(), *os, [](std::function<void()> task) { task(); });
  professor::registerFeatures(console);
  const professor::TimePoint now = professor::Clock::now();
  auto connection = std::make_shared<StandInConnection>("127.0.0.1");  // a record is online while it has one
  for (int i = 0; i < notebooks; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    proto::Msg hello = helloOf(notebookId(index), hostName(index), phase);
    console.registry.findOrCreate(hello.ID)->with([&](professor::AgentState& state) {
      state.conn = connection;
      state.info = std::move(hello);
      state.ip = "127.0.0.1";
      state.lastSeen = state.slot<professor::ScreenSlot>().frameAt = now;
    });
  }
  const char* key = "chave-do-painel-de-medida";  // this console only answers a request that shows it
  console.panel.setKey(key);
  net::HttpRequest request;
  request.method = "GET";
  request.path = "/api/agents";
  request.headers = {{"Host", console.options.panelAddress}, {"X-Painel-Chave", key}};
  return *console.panel.handle(request).body;
}

}  // namespace tavelo::bench
