#pragma once
// Roll call: the students type their name and class on their notebooks; the answers of the day
// show on the cards and in the roll-call list, survive a console restart the same day through
// "chamada.json", and ending the roll call erases them.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/revision.h"

#include "net/http_server.h"
#include "professor/features/activities/activity_room.h"
#include "professor/features/activities/awaited_answers.h"
#include "professor/features/activities/roll_call_file.h"
#include "professor/features/activities/snapshot_saver.h"
#include "proto/activities.h"

namespace tavelo::professor {

// The largest "ident" message: both fields at their limits, every character escaped.
inline constexpr std::size_t kRollCallMessageCap = 4096;

class RollCall {
 public:
  // Students type their name while the window is open; an answer later than this is not taken.
  static constexpr std::chrono::minutes kAnswerWindow{10};

  RollCall(const ActivityRoom& room, std::filesystem::path file, DelayedPoster later);

  // Reads "chamada.json" at start-up, before any notebook can answer.
  void load();
  // A notebook's answer, taken once per request within kAnswerWindow; runs under its record's
  // lock and takes only the roll call's own locks.
  void answer(const std::string& id, const proto::RollCallAnswer& answer, std::time_t now,
              AwaitedAnswers::Clock::time_point steadyNow = AwaitedAnswers::Clock::now());
  // The notebook's answer when it arrived on the day of `now`.
  std::optional<RollCallEntry> today(const std::string& id, std::time_t now) const;
  // Moves with every change of the answers (see base/revision.h).
  std::uint64_t revision() const { return revision_.current(); }
  net::HttpResponse api(const net::HttpRequest& request);

 private:
  std::string snapshot() const;
  net::HttpResponse list() const;
  net::HttpResponse end();

  const ActivityRoom& room_;
  mutable std::mutex mu_;  // a leaf: taken under record locks, nothing taken under it
  std::map<std::string, RollCallEntry> entries_;
  Revision revision_;
  AwaitedAnswers awaited_{kAnswerWindow, "chamada"};
  SnapshotSaver saver_;
};

}  // namespace tavelo::professor
