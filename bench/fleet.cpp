#include "bench/fleet.h"

#include <algorithm>
#include <queue>

#include "bench/frame_stamp.h"
#include "bench/stop_signal.h"
#include "proto/msg.h"

namespace tavelo::bench {

namespace {

using Clock = std::chrono::steady_clock;
using Duration = Clock::duration;

constexpr std::size_t kDialers = 32;
constexpr std::chrono::seconds kHeartbeatPeriod{10};

Duration periodOf(double perSecond) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / perSecond));
}

// The next thing one notebook has to send.
struct Due {
  Clock::time_point at;
  std::size_t notebook;
  bool heartbeat;
  bool operator>(const Due& other) const { return at > other.at; }
};

}  // namespace

Fleet::Fleet(net::Runtime& runtime, Target target, FleetPlan plan, std::string thumbJpeg, std::string liveJpeg)
    : runtime_(runtime),
      target_(std::move(target)),
      plan_(plan),
      thumbJpeg_(std::move(thumbJpeg)),
      liveJpeg_(std::move(liveJpeg)) {
  for (int i = 0; i < plan_.notebooks; ++i)
    notebooks_.push_back(std::make_unique<SimNotebook>(static_cast<std::uint32_t>(i), i < plan_.live));
}

Fleet::~Fleet() {
  stopStreaming();
  dropAll();
}

std::size_t Fleet::connectAll(const std::string& phase) {
  std::atomic<std::size_t> next{0};
  auto dialer = [&] {
    for (std::size_t i = next++; i < notebooks_.size() && !stopRequested(); i = next++) {
      SimNotebook& nb = *notebooks_[i];
      if (!nb.connected() && !nb.connect(runtime_, target_, phase)) ++refused_;
    }
  };
  std::vector<std::thread> dialers;
  for (std::size_t i = 0; i < std::min(kDialers, notebooks_.size()); ++i) dialers.emplace_back(dialer);
  for (std::thread& t : dialers) t.join();
  return static_cast<std::size_t>(std::count_if(notebooks_.begin(), notebooks_.end(),
                                                [](const auto& nb) { return nb->connected(); }));
}

void Fleet::startStreaming(std::chrono::seconds limit) {
  stopStreaming();
  {
    std::lock_guard lock(mu_);
    stopping_ = false;
  }
  const auto hardStop = Clock::now() + limit;
  for (std::size_t shard = 0; shard < shardCount(); ++shard)
    senders_.emplace_back([this, shard, hardStop] { sendLoop(shard, hardStop); });
}

void Fleet::stopStreaming() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : senders_) t.join();
  senders_.clear();
}

void Fleet::dropAll() {
  for (auto& nb : notebooks_) nb->drop();
}

std::size_t Fleet::shardCount() const {
  return static_cast<std::size_t>(std::clamp(plan_.senders, 1, std::max(plan_.notebooks, 1)));
}

FleetCounters Fleet::counters() const { return {framesSent_, bytesSent_, refused_, dropped_}; }

void Fleet::tally(SendOutcome outcome, std::size_t bytes, bool frame) {
  if (outcome == SendOutcome::dropped) ++dropped_;
  if (outcome != SendOutcome::sent || !frame) return;
  ++framesSent_;
  bytesSent_ += bytes;
}

// Sends for the notebooks of one shard (every senders-th one). Each notebook's first frame and
// heartbeat are offset by its place in the fleet, so the load is spread evenly over each period.
void Fleet::sendLoop(std::size_t shard, Clock::time_point hardStop) {
  const std::size_t shards = shardCount();
  StampedFrame thumb(thumbJpeg_), live(liveJpeg_);
  const std::string heartbeat = heartbeatText();
  const Duration thumbPeriod = periodOf(plan_.fps), livePeriod = periodOf(plan_.liveFps);

  std::priority_queue<Due, std::vector<Due>, std::greater<>> queue;
  const auto start = Clock::now();
  const double count = static_cast<double>(notebooks_.size());
  for (std::size_t i = shard; i < notebooks_.size(); i += shards) {
    const Duration period = notebooks_[i]->live() ? livePeriod : thumbPeriod;
    const double place = static_cast<double>(i) / count;
    queue.push({start + std::chrono::duration_cast<Duration>(period * place), i, false});
    queue.push({start + std::chrono::duration_cast<Duration>(kHeartbeatPeriod * place), i, true});
  }

  while (!queue.empty()) {
    const Due due = queue.top();
    {
      std::unique_lock lock(mu_);
      if (wake_.wait_until(lock, std::min(due.at, hardStop), [this] { return stopping_; })) return;
    }
    const auto now = Clock::now();
    if (now >= hardStop || stopRequested()) return;
    if (now < due.at) continue;  // woken early
    queue.pop();

    SimNotebook& nb = *notebooks_[due.notebook];
    Duration period = kHeartbeatPeriod;
    if (due.heartbeat) {
      tally(nb.send(heartbeat, net::MessageKind::text), heartbeat.size(), false);
    } else {
      period = nb.live() ? livePeriod : thumbPeriod;
      const std::uint64_t seq = nb.lastSeqSent() + 1;
      const std::string_view message = (nb.live() ? live : thumb).message({nb.index(), seq});
      const SendOutcome outcome = nb.send(message, net::MessageKind::binary);
      if (outcome == SendOutcome::sent) nb.setLastSeqSent(seq);
      tally(outcome, message.size(), true);
    }
    // A sender that fell behind catches up by one period at most instead of bursting.
    queue.push({std::max(due.at + period, now - period), due.notebook, due.heartbeat});
  }
}

}  // namespace tavelo::bench
