#pragma once
// Polls: one current question with 2 to 6 answers, kept in memory; each asked notebook shows a
// window with one button per answer, and its choice is kept on its record until it answers
// another poll.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/http_server.h"
#include "professor/features/activities/activity_room.h"
#include "professor/features/activities/roll_call.h"
#include "proto/activities.h"

namespace tavelo::professor {

inline constexpr std::size_t kPollQuestionMax = 300, kPollOptionMax = 60;
inline constexpr std::size_t kVoteMessageCap = 1024;

struct PollSlot {
  std::string pollId;  // the poll this notebook last answered
  std::int64_t choice = 0;
};

struct PollState {
  proto::Poll poll;               // id empty before the first poll
  std::set<std::string> askedIds; // the notebooks the poll was sent to
};

// The question and options as the teacher typed them, cleaned; nothing when the question is
// empty or there are not 2 to 6 non-empty options.
std::optional<proto::Poll> cleanPoll(std::string_view question, const std::vector<std::string>& options);

class Polls {
 public:
  Polls(const ActivityRoom& room, const RollCall& rollCall) : room_(room), rollCall_(rollCall) {}

  // A notebook's vote (its record's lock held: takes only the poll lock).
  void vote(const std::string& id, PollSlot& slot, const proto::Vote& vote);
  net::HttpResponse api(const net::HttpRequest& request);

 private:
  PollState current() const;
  net::HttpResponse start(const json::Json& body);
  net::HttpResponse end();
  net::HttpResponse results() const;

  const ActivityRoom& room_;
  const RollCall& rollCall_;
  mutable std::mutex mu_;  // the poll lock: taken under record locks, nothing taken under it
  PollState state_;
};

}  // namespace tavelo::professor
