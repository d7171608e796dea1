#pragma once
// The school's region ("regiao.json": "pais", "fuso", "idioma"): country, Windows time zone and
// language. It decides the time zone, time servers and language written into the notebooks'
// configuration file.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "base/json.h"

namespace tavelo::professor {

struct Region {
  std::string country = "BR";
  std::string timeZone = "E. South America Standard Time";
  std::string language = "pt";

  bool operator==(const Region&) const = default;
};

// A Windows time-zone identifier: 3 to 60 of letters, digits, blank and . ( ) + , ' -
bool validTimeZone(std::string_view zone);
// Applies each field of a decoded request or file that passes its rule; others stay as they are.
void applyRegion(Region& region, const json::Json& fields);
// The time servers for the region's country, separated by single blanks.
std::string ntpServers(const Region& region);
json::OrderedJson regionJson(const Region& region);

class RegionStore {
 public:
  explicit RegionStore(std::filesystem::path file) : file_(std::move(file)) {}
  // Reads the file; a missing or damaged file keeps the defaults.
  void load();
  Region current() const;
  // Applies the fields that pass their rules, stores the result in the file (a write error
  // keeps the change in memory only) and returns the region now in force.
  Region change(const json::Json& fields);

 private:
  std::filesystem::path file_;
  mutable std::mutex mu_;
  Region region_;
};

// The configuration file's lines for the region: time zone, time servers, language.
std::string regionConfigLines(const Region& region);

}  // namespace tavelo::professor
