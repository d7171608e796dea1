#pragma once
// The two file scenarios, each measured the same way against the console and against the sink:
// a file posted to "/api/send" and pushed to every notebook (fan-out), and one notebook's delivery
// uploaded to it. Wall time from the first byte sent until the target had every byte, and the
// target's resident memory before, at its peak and after.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "bench/http_client.h"
#include "bench/rss_sampler.h"
#include "bench/sim_notebook.h"
#include "net/runtime.h"

namespace tavelo::bench {

struct TransferTarget {
  Target notebooks;
  PanelAccess panel;
  pid_t pid = 0;
  // Whether the delivery has been stored whole; `answered` says whether "upend" came back.
  std::function<bool(bool answered)> deliveryStored;
};

struct TransferPlan {
  int notebooks = 30;
  std::string fileName;
  // Left to the console's own pushes to a notebook that has just connected before the transfer.
  std::chrono::milliseconds settle{5000};
};

struct TransferFigures {
  std::string fault;  // empty when every byte arrived where it should
  double seconds = 0;
  double cpuSeconds = 0;  // the target's, user and system, over the transfer
  std::uint64_t bytesMoved = 0;  // summed over the notebooks
  RssFigures rss;

  double mibPerSecond() const;
};

TransferFigures measureFanOut(net::Runtime& runtime, const TransferTarget& target, const std::string& data,
                              const TransferPlan& plan);
TransferFigures measureDelivery(net::Runtime& runtime, const TransferTarget& target, const std::string& data,
                                const TransferPlan& plan);

}  // namespace tavelo::bench
