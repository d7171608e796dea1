#pragma once
// The student's side of the chat: the lines exchanged since the teacher last ended the chat,
// and the pause between two of the student's lines.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::agente::features::activities {

inline constexpr std::size_t kChatHistoryMax = 4000;  // characters; the oldest go first
inline constexpr auto kChatPause = std::chrono::seconds(2);

class ChatHistory {
 public:
  using Clock = std::chrono::steady_clock;

  // "<label>: <text>" as a new line.
  void add(const std::string& label, const std::string& text);
  std::string text() const;
  void clear();
  // True when the student may send now (and the pause starts again); false within the pause.
  bool mayStudentSend(Clock::time_point now);

 private:
  mutable std::mutex mu_;  // the chat lock: never held while sending or touching a window
  std::string text_;
  std::optional<Clock::time_point> lastSent_;
};

}  // namespace tavelo::agente::features::activities
