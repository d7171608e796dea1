#include "agente/features/activities/chat_history.h"

#include "base/utf8.h"

namespace tavelo::agente::features::activities {

namespace {

// The last `max` characters of the text.
std::string lastCharacters(const std::string& s, std::size_t max) {
  std::size_t count = countCodePoints(s);
  std::size_t at = 0;
  while (count > max && at < s.size()) {
    const std::size_t len = utf8SequenceLength(s, at);
    at += len ? len : 1;
    --count;
  }
  return s.substr(at);
}

}  // namespace

void ChatHistory::add(const std::string& label, const std::string& text) {
  std::lock_guard lock(mu_);
  if (!text_.empty()) text_ += '\n';
  text_ += label + ": " + text;
  text_ = lastCharacters(text_, kChatHistoryMax);
}

std::string ChatHistory::text() const {
  std::lock_guard lock(mu_);
  return text_;
}

void ChatHistory::clear() {
  std::lock_guard lock(mu_);
  text_.clear();
}

bool ChatHistory::mayStudentSend(Clock::time_point now) {
  std::lock_guard lock(mu_);
  if (lastSent_ && now - *lastSent_ < kChatPause) return false;
  lastSent_ = now;
  return true;
}

}  // namespace tavelo::agente::features::activities
