#pragma once
// The school's region: country, Windows time zone and language. It decides the time zone, time
// servers and language written into the notebooks' configuration file.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "base/json.h"

namespace tavelo::professor {

struct Regiao {
  std::string pais = "BR";
  std::string fuso = "E. South America Standard Time";
  std::string idioma = "pt";

  bool operator==(const Regiao&) const = default;
};

// A Windows time-zone identifier: 3 to 60 of letters, digits, blank and . ( ) + , ' -
bool fusoValido(std::string_view fuso);
// Applies each field of a decoded request or file that passes its rule; others stay as they are.
void aplicaRegiao(Regiao& regiao, const json::Json& fields);
// The time servers for the region's country, separated by single blanks.
std::string ntpServers(const Regiao& regiao);
json::OrderedJson regiaoJson(const Regiao& regiao);

class RegiaoStore {
 public:
  explicit RegiaoStore(std::filesystem::path file) : file_(std::move(file)) {}
  // Reads "regiao.json"; a missing or damaged file keeps the defaults.
  void load();
  Regiao atual() const;

 private:
  std::filesystem::path file_;
  mutable std::mutex mu_;
  Regiao regiao_;
};

}  // namespace tavelo::professor
