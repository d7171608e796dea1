#include "bench/panel_tabs.h"

#include "bench/console_replies.h"
#include "bench/http_client.h"
#include "bench/stop_signal.h"

namespace tavelo::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kRefresh{1};

// One GET, timed when sent from `countFrom` on (a failure counts whenever); false when it failed.
bool timedGet(HttpClient& client, const std::string& target, LatencySamples& samples, PanelFigures& out,
              std::optional<HttpReply>& reply, Clock::time_point countFrom) {
  const auto start = Clock::now();
  reply = client.get(target);
  const bool counted = start >= countFrom;
  if (counted) samples.add(Clock::now() - start);
  const bool ok = reply && (reply->status == 200 || (reply->status == 404 && target.starts_with("/api/frame")));
  if (!ok) ++out.errors;
  return ok;
}

}  // namespace

void PanelTabs::start(std::chrono::seconds limit, Clock::time_point countFrom) {
  stop();
  {
    std::lock_guard lock(mu_);
    stopping_ = false;
  }
  figures_.assign(static_cast<std::size_t>(tabs_), PanelFigures{});
  const auto hardStop = Clock::now() + limit;
  for (PanelFigures& out : figures_)
    threads_.emplace_back([this, &out, hardStop, countFrom] { pollLoop(out, hardStop, countFrom); });
}

void PanelTabs::stop() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

PanelFigures PanelTabs::figures() const {
  PanelFigures all;
  for (const PanelFigures& f : figures_) {
    all.agents.merge(f.agents);
    all.frames.merge(f.frames);
    all.errors += f.errors;
  }
  return all;
}

// False when the tab should close.
bool PanelTabs::pause(Clock::time_point until) {
  std::unique_lock lock(mu_);
  return !wake_.wait_until(lock, until, [this] { return stopping_; }) && !stopRequested();
}

void PanelTabs::pollLoop(PanelFigures& out, Clock::time_point hardStop, Clock::time_point countFrom) {
  HttpClient client(panel_);
  std::optional<HttpReply> reply;
  for (auto tick = Clock::now(); tick < hardStop && pause(tick); tick += kRefresh) {
    if (!timedGet(client, "/api/agents", out.agents, out, reply, countFrom)) continue;
    auto cards = parseCards(reply->body);
    if (!cards) {
      ++out.errors;
      continue;
    }
    for (const Card& card : *cards) {
      if (card.online) timedGet(client, "/api/frame?id=" + card.id, out.frames, out, reply, countFrom);
    }
  }
}

}  // namespace tavelo::bench
