#pragma once
// Classroom activities on the wire.
// Console to notebook ("cmd" by `c`): "ident"/"ident_fim" open and close the roll-call window;
// "enquete" (`text` the poll as JSON: id, pergunta, opcoes, aberta)/"enquete_fim"; "chat"
// (`text` the teacher's line)/"chat_fim"; "inventario" asks for the inventory document.
// Notebook to console: "ident" (`text` name, `k` class), "voto" (`k` poll id, `d` option index),
// "chat" (`text` the student's line), "inventario" (`text` the JSON document).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proto/msg.h"

namespace tavelo::proto {

inline constexpr std::string_view kRollCallCommand = "ident";
inline constexpr std::string_view kRollCallEndCommand = "ident_fim";
inline constexpr std::string_view kPollCommand = "enquete";
inline constexpr std::string_view kPollEndCommand = "enquete_fim";
inline constexpr std::string_view kChatCommand = "chat";
inline constexpr std::string_view kChatEndCommand = "chat_fim";
inline constexpr std::string_view kInventoryCommand = "inventario";

inline constexpr std::string_view kRollCallAnswerType = "ident";
inline constexpr std::string_view kVoteType = "voto";
inline constexpr std::string_view kChatType = "chat";
inline constexpr std::string_view kInventoryType = "inventario";

struct RollCallAnswer {
  std::string name;
  std::string group;  // class or number, may be empty

  bool operator==(const RollCallAnswer&) const = default;
};
Msg toRollCallAnswer(const RollCallAnswer& answer);
std::optional<RollCallAnswer> readRollCallAnswer(const Msg& msg);

struct Poll {
  std::string id;
  std::string question;
  std::vector<std::string> options;
  bool open = true;

  bool operator==(const Poll&) const = default;
};
// The poll as the command's text: {"id","pergunta","opcoes","aberta"}.
std::string formatPoll(const Poll& poll);
// Nothing when the text is not an object with a non-empty id and 2 to 6 options.
std::optional<Poll> parsePoll(std::string_view text);

struct Vote {
  std::string pollId;
  std::int64_t option = 0;

  bool operator==(const Vote&) const = default;
};
Msg toVote(const Vote& vote);
std::optional<Vote> readVote(const Msg& msg);

Msg toChatLine(std::string text);
std::optional<std::string> readChatLine(const Msg& msg);

Msg toInventoryReport(std::string document);
std::optional<std::string> readInventoryReport(const Msg& msg);

}  // namespace tavelo::proto
