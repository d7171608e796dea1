#include "bench/file_scenarios.h"

#include <thread>

#include "base/strings.h"
#include "bench/proc_stats.h"
#include "bench/receiving_notebooks.h"
#include "bench/stop_signal.h"
#include "bench/uploading_notebook.h"

namespace tavelo::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPostLimit{60};
constexpr std::chrono::minutes kTransferLimit{5};
constexpr std::chrono::milliseconds kStoredPoll{1};
constexpr std::chrono::milliseconds kAfterPause{500};  // freed memory shows in the "after" sample

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

RssFigures memoryAfter(RssSampler& rss) {
  std::this_thread::sleep_for(kAfterPause);
  return rss.finish();
}

TransferFigures faulty(std::string why, RssFigures rss = {}) {
  TransferFigures f;
  f.fault = std::move(why);
  f.rss = rss;
  return f;
}

}  // namespace

double TransferFigures::mibPerSecond() const {
  return seconds > 0 ? static_cast<double>(bytesMoved) / (1024.0 * 1024.0) / seconds : 0;
}

TransferFigures measureFanOut(net::Runtime& runtime, const TransferTarget& target, const std::string& data,
                              const TransferPlan& plan) {
  ReceivingNotebooks room(runtime, target.notebooks, plan.notebooks, plan.fileName, data);
  if (room.connected() != plan.notebooks) return faulty("not every notebook connected");
  sleepUnlessStopped(plan.settle);
  RssSampler rss(target.pid);
  HttpClient client(target.panel, kPostLimit);
  const double cpuBefore = cpuSecondsOf(target.pid).value_or(0);
  const auto startedAt = Clock::now();
  const auto reply = client.post("/api/send?name=" + plan.fileName + "&ids=all", data, "application/octet-stream");
  if (!reply || reply->status != 200 || parseInt(reply->body) != plan.notebooks)
    return faulty("the file was not sent to every notebook", rss.finish());
  const auto lastDone = room.waitAllComplete(kTransferLimit);
  const double cpuAfter = cpuSecondsOf(target.pid).value_or(0);
  const RssFigures memory = memoryAfter(rss);
  if (!lastDone)
    return faulty(std::to_string(room.completeCount()) + " of " + std::to_string(plan.notebooks) +
                      " notebooks received the whole file (" + std::to_string(room.failedCount()) + " failed)",
                  memory);
  TransferFigures f;
  f.rss = memory;
  f.seconds = secondsBetween(startedAt, *lastDone);
  f.cpuSeconds = cpuAfter - cpuBefore;
  f.bytesMoved = static_cast<std::uint64_t>(plan.notebooks) * data.size();
  return f;
}

TransferFigures measureDelivery(net::Runtime& runtime, const TransferTarget& target, const std::string& data,
                                const TransferPlan& plan) {
  UploadingNotebook notebook(runtime, target.notebooks);
  if (!notebook.connected()) return faulty("the notebook did not connect");
  sleepUnlessStopped(plan.settle);
  RssSampler rss(target.pid);
  const double cpuBefore = cpuSecondsOf(target.pid).value_or(0);
  const auto startedAt = Clock::now();
  if (auto ec = notebook.upload(plan.fileName, data)) return faulty("the upload failed: " + ec.message(), rss.finish());
  const bool stored =
      waitUntil([&] { return target.deliveryStored(notebook.endAnswered()); }, kTransferLimit, kStoredPoll);
  const auto storedAt = Clock::now();
  const double cpuAfter = cpuSecondsOf(target.pid).value_or(0);
  const RssFigures memory = memoryAfter(rss);
  if (!stored) return faulty("the delivery was not stored", memory);
  TransferFigures f;
  f.rss = memory;
  f.seconds = secondsBetween(startedAt, storedAt);
  f.cpuSeconds = cpuAfter - cpuBefore;
  f.bytesMoved = data.size();
  return f;
}

}  // namespace tavelo::bench
