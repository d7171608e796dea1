#include "professor/features/activities/activity_text.h"

#include <algorithm>

#include "base/local_time.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::professor {

namespace {

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSpaceByte(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string cleanActivityText(std::string_view text, std::size_t maxChars) {
  std::string clean = sanitizeUtf8(text);
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 32 && c != '\n') c = ' ';
  std::string_view view = clean;
  while (!view.empty() && isSpaceByte(view.front())) view.remove_prefix(1);
  while (!view.empty() && isSpaceByte(view.back())) view.remove_suffix(1);
  std::size_t end = 0;
  for (std::size_t chars = 0; end < view.size() && chars < maxChars; ++chars) end += utf8SequenceLength(view, end);
  return std::string(view.substr(0, end));
}

bool sameLocalDay(std::time_t a, std::time_t b) {
  const std::tm x = localTime(a), y = localTime(b);
  return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

std::time_t startOfNextLocalDay(std::time_t t) {
  std::tm day = localTime(t);
  day.tm_mday += 1;
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  return fromLocalTime(day);
}

bool nameSortsBefore(std::string_view a, std::string_view b) {
  const std::string x = toLower(a), y = toLower(b);
  if (allDigits(x) && allDigits(y) && x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

}  // namespace tavelo::professor
