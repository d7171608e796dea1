#include "professor/features/network/region.h"

#include "professor/app/notebook_package.h"

#include "base/files.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::professor {

bool validTimeZone(std::string_view zone) {
  if (zone.size() < 3 || zone.size() > 60) return false;
  for (char c : zone) {
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view(" .()+,'-").find(c) == std::string_view::npos) return false;
  }
  return true;
}

void applyRegion(Region& region, const json::Json& fields) {
  std::string country, zone, language;
  if (json::readString(fields, "pais", country)) {
    std::size_t n = countCodePoints(country);
    if (n >= 1 && n <= 3) region.country = toUpper(country);
  }
  if (json::readString(fields, "fuso", zone) && validTimeZone(zone)) region.timeZone = zone;
  if (json::readString(fields, "idioma", language) && (language == "pt" || language == "es" || language == "en"))
    region.language = language;
}

std::string ntpServers(const Region& region) {
  if (region.country == "BR") return "a.st1.ntp.br b.st1.ntp.br time.windows.com";
  return "time.windows.com pool.ntp.org";
}

json::OrderedJson regionJson(const Region& region) {
  return {{"pais", region.country}, {"fuso", region.timeZone}, {"idioma", region.language}};
}

void RegionStore::load() {
  auto text = readFile(file_, 1 << 20);
  if (!text) return;
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) return;
  std::lock_guard lock(mu_);
  applyRegion(region_, *parsed);
}

Region RegionStore::current() const {
  std::lock_guard lock(mu_);
  return region_;
}

Region RegionStore::change(const json::Json& fields) {
  Region now;
  {
    std::lock_guard lock(mu_);
    applyRegion(region_, fields);
    now = region_;
  }
  (void)writeFileAtomic(file_, json::dumpIndented(regionJson(now)), kModePublic);
  return now;
}

std::string regionConfigLines(const Region& region) {
  return configLine("tz", region.timeZone) + configLine("ntp", ntpServers(region)) + configLine("lang", region.language);
}

}  // namespace tavelo::professor
