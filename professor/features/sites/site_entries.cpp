#include "professor/features/sites/site_entries.h"

#include <algorithm>
#include <set>

#include "base/strings.h"
#include "proto/sites.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kMaxHostLength = 253;

bool refusedCharacter(unsigned char c) { return c <= 0x20 || c == 0x7f; }

}  // namespace

std::optional<std::string> normaliseSiteEntry(std::string_view entry) {
  std::string host = toLower(trim(entry));
  if (host.empty()) return host;
  if (host.front() == '#' || std::any_of(host.begin(), host.end(), [](char c) { return refusedCharacter(c); }))
    return std::nullopt;
  host = proto::siteHost(host);
  if (host.find('.') == std::string::npos || host.size() > kMaxHostLength) return std::nullopt;
  return host;
}

std::optional<std::vector<std::string>> normaliseSiteList(const std::vector<std::string>& entries) {
  if (entries.size() > kMaxSiteEntries) return std::nullopt;
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    auto host = normaliseSiteEntry(entry);
    if (!host) return std::nullopt;
    if (!host->empty() && seen.insert(*host).second) out.push_back(*host);
  }
  return out;
}

}  // namespace tavelo::professor
