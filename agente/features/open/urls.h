#pragma once
// Addresses the teacher sends: normalisation, the host shown to the student, and opening one
// in a chosen browser. The address always travels as one parameter, never through a shell.
#include <string>
#include <string_view>

#include "agente/platform/shell.h"

namespace tavelo::agente::features::open {

// Trimmed, with "https://" in front when it names no scheme.
std::string normalizeURL(std::string_view address);
// Only web addresses are ever opened.
bool webAddress(std::string_view normalized);
// The host without a leading "www.", or the normalised text when it has no host.
std::string siteLabel(std::string_view address);

struct OpenResult {
  bool opened = false;
  bool fellBack = false;  // the chosen browser failed and the default one opened it
};
OpenResult openURLIn(IShell& shell, std::string_view browser, std::string_view address);

}  // namespace tavelo::agente::features::open
