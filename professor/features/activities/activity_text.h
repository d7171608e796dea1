#pragma once
// What students and the teacher type into an activity, made safe to keep and show: control
// characters become spaces and the text is cut at a character boundary.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace tavelo::professor {

// Every control character other than the line feed becomes a space, surrounding white space is
// trimmed, and at most `maxChars` characters (code points) stay. Malformed bytes become U+FFFD.
std::string cleanActivityText(std::string_view text, std::size_t maxChars);

// Both moments fall on the same calendar day of this computer's time zone.
bool sameLocalDay(std::time_t a, std::time_t b);
// The first moment of the calendar day after `t`'s, in this computer's time zone.
std::time_t startOfNextLocalDay(std::time_t t);

// The order of notebook names in activity lists: case-insensitive; two all-digit names of
// different lengths put the shorter first (2 before 10); otherwise byte order.
bool nameSortsBefore(std::string_view a, std::string_view b);

}  // namespace tavelo::professor
