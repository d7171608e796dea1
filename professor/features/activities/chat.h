#pragma once
// Chat: one conversation per notebook between the teacher and its student, kept in memory on the
// notebook's record. The student's unread lines show on the card; a reply clears the student's
// help request.
#include <cstdint>
#include <string>
#include <vector>

#include "net/http_server.h"
#include "professor/features/activities/activity_room.h"
#include "professor/features/activities/roll_call.h"

namespace tavelo::professor {

inline constexpr std::size_t kChatLineMax = 400;       // characters
inline constexpr std::size_t kChatKeptLines = 200;     // trimmed when a student's line arrives
inline constexpr std::size_t kChatMessageCap = 8192;   // a line at its limit, every character escaped

struct ChatLine {
  std::string from;  // "aluno" or "professor"
  std::string text;
  std::int64_t at = 0;  // Unix seconds
};

struct ChatSlot {
  std::vector<ChatLine> lines;  // oldest first
  int unread = 0;               // the student's lines the teacher has not opened
};

// A student's line arriving at `now` (the record's lock held); false when it was dropped.
bool addStudentLine(ChatSlot& chat, std::string_view text, std::int64_t now);

class Chat {
 public:
  Chat(const ActivityRoom& room, const RollCall& rollCall) : room_(room), rollCall_(rollCall) {}
  net::HttpResponse api(const net::HttpRequest& request);

 private:
  net::HttpResponse conversations() const;
  net::HttpResponse conversation(const std::string& id);
  net::HttpResponse send(const json::Json& body);
  net::HttpResponse end(const AgentPtr& agent);

  const ActivityRoom& room_;
  const RollCall& rollCall_;
};

}  // namespace tavelo::professor
