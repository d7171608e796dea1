#pragma once
// The calendar fields of a moment in this computer's time zone.
#include <ctime>

namespace tavelo {

// localtime() without its shared buffer, on every platform.
std::tm localTime(std::time_t when);

}  // namespace tavelo
