#pragma once
// The notebooks the teacher asked for an answer (a roll-call name, an inventory) and until when.
// A notebook may answer once per request and only within the window; anything else is unrequested
// and dropped, so a notebook cannot make the console store, save or log at its own pace. Refusals
// get at most one log line per notebook a minute, which says how many were dropped.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "professor/features/activities/activity_room.h"

namespace tavelo::professor {

class AwaitedAnswers {
 public:
  using Clock = std::chrono::steady_clock;

  // `what` names the answer in the log ("inventario", "chamada").
  AwaitedAnswers(std::chrono::seconds window, std::string what) : window_(window), what_(std::move(what)) {}

  // The teacher asked these notebooks at `now`; a new request re-opens a notebook's window.
  void asked(const std::vector<std::string>& ids, Clock::time_point now);
  // Ends every open window (the activity is over).
  void closeAll();
  // True, once, when `id` answers inside its window; otherwise the answer is to be dropped.
  bool take(const std::string& id, Clock::time_point now);

 private:
  struct Refusals {
    Clock::time_point loggedAt{};
    int dropped = 0;  // since the last line
  };
  void noteRefusalLocked(const std::string& id, Clock::time_point now);

  const std::chrono::seconds window_;
  const std::string what_;
  std::mutex mu_;  // a leaf: taken under record locks, nothing taken under it
  std::map<std::string, Clock::time_point> due_;
  std::map<std::string, Refusals> refusals_;
};

// Sends an activity's request to the current notebooks among `ids` and opens their windows first,
// so that a quick answer is never taken for an unrequested one.
SendResult askCurrent(const ActivityRoom& room, AwaitedAnswers& awaited, const std::vector<std::string>& ids,
                      const proto::Msg& request);

}  // namespace tavelo::professor
