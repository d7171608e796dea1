#include "professor/panel/open_codes.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/strings.h"

namespace tavelo::professor {

std::string OpenCodes::issue(Clock::time_point now) {
  std::string code = crypto::randomHex(16);
  std::lock_guard lock(mu_);
  std::erase_if(codes_, [&](const auto& c) { return now - c.second >= kOpenCodeLife; });
  if (codes_.size() >= kMaxOpenCodes) codes_.erase(codes_.begin());
  codes_.emplace_back(code, now);
  return code;
}

bool OpenCodes::redeem(std::string_view code, Clock::time_point now) {
  std::lock_guard lock(mu_);
  auto it = std::find_if(codes_.begin(), codes_.end(), [&](const auto& c) { return constantTimeEquals(c.first, code); });
  if (it == codes_.end()) return false;
  const bool fresh = now - it->second < kOpenCodeLife;
  codes_.erase(it);
  return fresh;
}

std::string panelOpenUrl(std::string_view panelAddress, std::string_view code) {
  return "http://" + std::string(panelAddress) + "/?" + std::string(kOpenCodeParameter) + "=" + std::string(code);
}

}  // namespace tavelo::professor
