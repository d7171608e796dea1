#pragma once
// The texts students read in the activity windows and some toasts, in Portuguese, Spanish and
// English; the notebook's configuration ("lang=es" or "lang=en") chooses, Portuguese otherwise.
#include <filesystem>
#include <string>
#include <string_view>

#include "agente/platform/host.h"
#include "agente/platform/platform.h"

namespace tavelo::agente {

enum class Language { portuguese = 0, spanish = 1, english = 2 };

enum class TextKey {
  identTitle, identText, identName, identGroup, send, close, identSent, identSentText,
  pollTitle, pollSent, chatTitle, chatText, chatHelp, chatField, chatYou, chatTeacher, chatWait,
  usbReleased, usbReleasedText, usbLocked, usbLockedText, examBrowser, examBrowserText, noConnection,
};

// The language a configuration file's text asks for: the first "lang" line (key in any case,
// spaces around allowed) whose value is "en" or "es"; Portuguese otherwise.
Language languageOfConfig(std::string_view cfgText);
// The language of "agente.cfg" in `folder`, read once per process; Portuguese when unreadable.
Language processLanguage(const std::filesystem::path& folder);

// The language of the notebook this program runs on.
inline Language notebookLanguage(Platform& p) { return processLanguage(p.host.executablePath().parent_path()); }

std::string_view textOf(TextKey key, Language language);
// The text with its one "%s" replaced by `value`.
std::string textWith(TextKey key, Language language, std::string_view value);

}  // namespace tavelo::agente
