#pragma once
// The notebooks' inventories: the latest document of each, kept exactly as it arrived, in memory
// and in "inventario.json", and listed for the panel's table and spreadsheets. The console never
// interprets a document beyond checking that it is JSON.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "net/http_server.h"
#include "professor/features/activities/activity_room.h"
#include "professor/features/activities/awaited_answers.h"
#include "professor/features/activities/roll_call.h"
#include "professor/features/activities/snapshot_saver.h"
#include "professor/features/inventory/inventory_file.h"

namespace tavelo::professor {

inline constexpr std::size_t kInventoryMaxBytes = 524287;
// The message around a document at its limit, with room for its escapes.
inline constexpr std::size_t kInventoryMessageCap = 4 * (kInventoryMaxBytes + 1);

class InventoryBook {
 public:
  // Collecting on a notebook takes seconds to a minute or two; a document later than this is not taken.
  static constexpr std::chrono::minutes kAnswerWindow{5};

  InventoryBook(const ActivityRoom& room, const RollCall& rollCall, std::filesystem::path file, DelayedPoster later);

  void load();
  // A notebook's document; dropped unless it was asked for (once per request, within
  // kAnswerWindow) and is JSON of at most kInventoryMaxBytes.
  void receive(const std::string& id, const std::string& document, std::int64_t now,
               AwaitedAnswers::Clock::time_point steadyNow = AwaitedAnswers::Clock::now());
  net::HttpResponse api(const net::HttpRequest& request);

 private:
  std::string snapshot() const;
  net::HttpResponse list() const;

  const ActivityRoom& room_;
  const RollCall& rollCall_;
  mutable std::mutex mu_;  // a leaf
  std::map<std::string, InventoryEntry> entries_;
  AwaitedAnswers awaited_{kAnswerWindow, "inventario"};
  SnapshotSaver saver_;
};

}  // namespace tavelo::professor
