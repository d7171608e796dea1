#pragma once
// One-time addresses that open the panel in the teacher's browser. A browser's command line can be
// read by every user of the computer (process lists), so it never carries the panel key: it gets
// "/?c=<code>", a random code that works once and for a minute, and trading it sets the key's
// cookie. At most kMaxOpenCodes wait at once; a new one pushes the oldest out.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelo::professor {

inline constexpr std::string_view kOpenCodeParameter = "c";
inline constexpr std::chrono::seconds kOpenCodeLife{60};
inline constexpr std::size_t kMaxOpenCodes = 16;

class OpenCodes {
 public:
  using Clock = std::chrono::steady_clock;

  std::string issue(Clock::time_point now = Clock::now());
  // True once for a code issued less than kOpenCodeLife ago; the code is spent either way.
  bool redeem(std::string_view code, Clock::time_point now = Clock::now());

 private:
  std::mutex mu_;  // a leaf
  std::vector<std::pair<std::string, Clock::time_point>> codes_;  // code, when issued
};

// The address that opens the panel with `code`.
std::string panelOpenUrl(std::string_view panelAddress, std::string_view code);

}  // namespace tavelo::professor
