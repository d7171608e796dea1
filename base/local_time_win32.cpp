#include "base/local_time.h"

namespace tavelo {

std::tm localTime(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

std::tm utcTime(std::time_t when) {
  std::tm utc{};
  gmtime_s(&utc, &when);
  return utc;
}

std::time_t fromUtc(std::tm fields) { return _mkgmtime(&fields); }

}  // namespace tavelo
