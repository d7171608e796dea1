#include "agente/session/texts.h"

#include "base/files.h"
#include "base/strings.h"

namespace tavelo::agente {

namespace {

constexpr std::size_t kMaxConfigBytes = 64 * 1024;

}  // namespace

Language languageOfConfig(std::string_view cfgText) {
  for (const std::string& line : split(cfgText, '\n')) {
    const auto eq = line.find('=');
    if (eq == std::string::npos || !iequals(trim(std::string_view(line).substr(0, eq)), "lang")) continue;
    const std::string value = toLower(trim(std::string_view(line).substr(eq + 1)));
    if (value == "en") return Language::english;
    if (value == "es") return Language::spanish;
  }
  return Language::portuguese;
}

Language processLanguage(const std::filesystem::path& folder) {
  static const Language language = [&] {
    auto text = readFile(folder / "agente.cfg", kMaxConfigBytes);
    return text ? languageOfConfig(*text) : Language::portuguese;
  }();
  return language;
}

std::string textWith(const Text& text, Language language, std::string_view value) {
  std::string filled(text.in(language));
  if (auto at = filled.find("%s"); at != std::string::npos) filled.replace(at, 2, value);
  return filled;
}

}  // namespace tavelo::agente
