#include "base/local_time.h"

namespace tavelo {

std::tm localTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

std::tm utcTime(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  return utc;
}

std::time_t fromUtc(std::tm fields) { return timegm(&fields); }

}  // namespace tavelo
