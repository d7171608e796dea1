#pragma once
// The calendar fields of a moment, in this computer's time zone or in UTC.
#include <ctime>

namespace tavelo {

// localtime() without its shared buffer, on every platform.
std::tm localTime(std::time_t when);
// gmtime() without its shared buffer, and its inverse (fields out of range are carried over).
std::tm utcTime(std::time_t when);
std::time_t fromUtc(std::tm fields);

}  // namespace tavelo
