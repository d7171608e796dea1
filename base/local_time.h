#pragma once
// The calendar fields of a moment, in this computer's time zone or in UTC.
#include <ctime>

namespace tavelo {

// localtime() without its shared buffer, on every platform.
std::tm localTime(std::time_t when);
// gmtime() without its shared buffer, and its inverse (fields out of range are carried over).
std::tm utcTime(std::time_t when);
std::time_t fromUtc(std::tm fields);

// The moment of a local date and time of day; fields out of range roll over (day 32 is the 1st
// of the next month), and whether summer time applies is the time zone's call.
inline std::time_t fromLocalTime(std::tm fields) {
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

}  // namespace tavelo
