#include "bench/stored_frames.h"

#include <vector>

#include "bench/frame_stamp.h"
#include "bench/http_client.h"
#include "bench/stop_signal.h"

namespace tavelo::bench {

namespace {

// The sequence number of the frame the console serves for `nb` (0 when none of its frames).
std::uint64_t storedSeq(HttpClient& client, const SimNotebook& nb) {
  auto reply = client.get("/api/frame?id=" + nb.id());
  if (!reply || reply->status != 200) return 0;
  auto stamp = readStamp(reply->body);
  return stamp && stamp->notebook == nb.index() ? stamp->seq : 0;
}

}  // namespace

std::uint64_t framesNotStored(const Fleet& fleet, const PanelAccess& panel) {
  HttpClient client(panel);
  std::vector<const SimNotebook*> behind;
  for (const auto& nb : fleet.notebooks())
    if (nb->lastSeqSent() > 0) behind.push_back(nb.get());

  std::uint64_t lost = 0;
  waitUntil(
      [&] {
        lost = 0;
        std::erase_if(behind, [&](const SimNotebook* nb) {
          const std::uint64_t stored = storedSeq(client, *nb);
          if (stored >= nb->lastSeqSent()) return true;
          lost += nb->lastSeqSent() - stored;
          return false;
        });
        return behind.empty();
      },
      kFrameCatchUpLimit, std::chrono::milliseconds(200));
  return lost;
}

}  // namespace tavelo::bench
