#pragma once
// The texts students read in the activity windows and some toasts, in Portuguese, Spanish and
// English; the notebook's configuration ("lang=es" or "lang=en") chooses, Portuguese otherwise.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "agente/platform/host.h"
#include "agente/platform/platform.h"

namespace tavelo::agente {

enum class Language { portuguese = 0, spanish = 1, english = 2 };

// One text a student reads, in the three languages. Each capability keeps its own texts beside its
// code (a header of constants); a text without all three does not compile.
class Text {
 public:
  consteval Text(std::string_view portuguese, std::string_view spanish, std::string_view english)
      : in_{portuguese, spanish, english} {
    for (std::string_view text : in_)
      if (text.empty()) throw "a text needs all three languages";
  }
  constexpr std::string_view in(Language language) const { return in_[static_cast<std::size_t>(language)]; }

 private:
  std::array<std::string_view, 3> in_;
};

// The language a configuration file's text asks for: the first "lang" line (key in any case,
// spaces around allowed) whose value is "en" or "es"; Portuguese otherwise.
Language languageOfConfig(std::string_view cfgText);
// The language of "agente.cfg" in `folder`, read once per process; Portuguese when unreadable.
Language processLanguage(const std::filesystem::path& folder);

// The language of the notebook this program runs on.
inline Language notebookLanguage(Platform& p) { return processLanguage(p.host.executablePath().parent_path()); }

inline std::string_view textOf(const Text& text, Language language) { return text.in(language); }
// The text with its one "%s" replaced by `value`.
std::string textWith(const Text& text, Language language, std::string_view value);

}  // namespace tavelo::agente
