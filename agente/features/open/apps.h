#pragma once
// Programs the teacher opens: splitting a command line and the friendly name for toasts.
#include <string>
#include <string_view>

#include "agente/platform/shell.h"

namespace tavelo::agente::features::open {

struct CommandLine {
  std::string program, arguments;
};
// The program part (quoted, or up to the first blank or tab) and the trimmed rest.
CommandLine splitCommandLine(std::string_view text);
std::string appLabel(std::string_view commandLine);
// False when the text is empty or the shell refused.
bool openApp(IShell& shell, std::string_view commandLine);

}  // namespace tavelo::agente::features::open
