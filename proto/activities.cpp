#include "proto/activities.h"

#include "base/json.h"

namespace tavelo::proto {

namespace {

constexpr std::size_t kMinPollOptions = 2, kMaxPollOptions = 6;

Msg typed(std::string_view type) {
  Msg m;
  m.T = type;
  return m;
}

}  // namespace

Msg toRollCallAnswer(const RollCallAnswer& answer) {
  Msg m = typed(kRollCallAnswerType);
  m.Text = answer.name;
  m.Key = answer.group;
  return m;
}

std::optional<RollCallAnswer> readRollCallAnswer(const Msg& msg) {
  if (msg.T != kRollCallAnswerType) return std::nullopt;
  return RollCallAnswer{msg.Text, msg.Key};
}

std::string formatPoll(const Poll& poll) {
  return json::dumpCompact(
      json::OrderedJson{{"id", poll.id}, {"pergunta", poll.question}, {"opcoes", poll.options}, {"aberta", poll.open}});
}

std::optional<Poll> parsePoll(std::string_view text) {
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  Poll poll;
  json::readString(*doc, "id", poll.id);
  json::readString(*doc, "pergunta", poll.question);
  json::readBool(*doc, "aberta", poll.open);
  if (!json::readStringList(*doc, "opcoes", poll.options)) return std::nullopt;
  if (poll.id.empty() || poll.options.size() < kMinPollOptions || poll.options.size() > kMaxPollOptions)
    return std::nullopt;
  return poll;
}

Msg toVote(const Vote& vote) {
  Msg m = typed(kVoteType);
  m.Key = vote.pollId;
  m.D = vote.option;
  return m;
}

std::optional<Vote> readVote(const Msg& msg) {
  if (msg.T != kVoteType) return std::nullopt;
  return Vote{msg.Key, msg.D};
}

Msg toChatLine(std::string text) {
  Msg m = typed(kChatType);
  m.Text = std::move(text);
  return m;
}

std::optional<std::string> readChatLine(const Msg& msg) {
  if (msg.T != kChatType) return std::nullopt;
  return msg.Text;
}

Msg toInventoryReport(std::string document) {
  Msg m = typed(kInventoryType);
  m.Text = std::move(document);
  return m;
}

std::optional<std::string> readInventoryReport(const Msg& msg) {
  if (msg.T != kInventoryType) return std::nullopt;
  return msg.Text;
}

}  // namespace tavelo::proto
