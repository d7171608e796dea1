#pragma once
// Open panel tabs, each doing what the page does: every second the notebook list, then the
// frame of every online card, one request after the other on one kept-alive connection.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/http_client.h"
#include "bench/latency.h"

namespace tavelo::bench {

struct PanelFigures {
  LatencySamples agents;  // GET /api/agents
  LatencySamples frames;  // GET /api/frame
  std::uint64_t errors = 0;  // no reply, or a status other than 200 (404 for a card with no frame yet is fine)
};

class PanelTabs {
 public:
  PanelTabs(PanelAccess panel, int tabs) : panel_(std::move(panel)), tabs_(tabs) {}
  ~PanelTabs() { stop(); }
  PanelTabs(const PanelTabs&) = delete;
  PanelTabs& operator=(const PanelTabs&) = delete;

  // Polls until stop() or until `limit` has passed; the response times are those of the requests
  // sent from `countFrom` on (by default all), the failures those of every request.
  void start(std::chrono::seconds limit, std::chrono::steady_clock::time_point countFrom = {});
  void stop();
  // Every tab's figures together; call after stop().
  PanelFigures figures() const;

 private:
  void pollLoop(PanelFigures& out, std::chrono::steady_clock::time_point hardStop,
                std::chrono::steady_clock::time_point countFrom);
  bool pause(std::chrono::steady_clock::time_point until);

  const PanelAccess panel_;
  const int tabs_;
  std::mutex mu_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  std::vector<PanelFigures> figures_;  // one per tab, written by its thread only
};

}  // namespace tavelo::bench
