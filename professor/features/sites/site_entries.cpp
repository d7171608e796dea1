#include "professor/features/sites/site_entries.h"

#include <algorithm>
#include <set>

#include "base/strings.h"
#include "proto/sites.h"

namespace tavelo::professor {

namespace {

bool refusedCharacter(unsigned char c) { return c <= 0x20 || c == 0x7f; }

}  // namespace

std::optional<std::string> normaliseSiteEntry(std::string_view entry) {
  std::string host = toLower(trim(entry));
  if (host.empty()) return host;
  if (host.front() == '#' || std::any_of(host.begin(), host.end(), [](char c) { return refusedCharacter(c); }))
    return std::nullopt;
  host = proto::siteHost(host);
  if (!proto::isSiteDomain(host)) return std::nullopt;
  return host;
}

SiteList normaliseSiteList(const std::vector<std::string>& entries) {
  SiteList out;
  if (entries.size() > kMaxSiteEntries) {
    out.tooMany = true;
    return out;
  }
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    auto host = normaliseSiteEntry(entry);
    if (!host) {
      out.refused = entry;
      return out;
    }
    if (!host->empty() && seen.insert(*host).second) out.hosts.push_back(*host);
  }
  return out;
}

}  // namespace tavelo::professor
