#include "agente/features/help/desktop_shortcut.h"

#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/platform/shell.h"
#include "base/file_names.h"
#include "base/log.h"

namespace tavelo::agente::features::help {

namespace fs = std::filesystem;

namespace {

constexpr int kHelpIconIndex = 23;  // the question mark among the system's shell icons

bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

void ensureDesktopShortcut(Platform& platform) {
  IHost& host = platform.host;
  std::error_code ec;
  const auto desktop = host.knownFolder(KnownFolder::desktop);
  if (!desktop || !fs::is_directory(*desktop, ec)) return;
  if (const std::string shared = host.env("PUBLIC"); !shared.empty() && isFile(pathFromUtf8(shared) / "Desktop" / kShortcutFile))
    return;
  const fs::path file = *desktop / kShortcutFile;
  if (isFile(file)) return;
  ShellShortcut shortcut{.file = file,
                         .target = host.executablePath(),
                         .arguments = "-ajuda",
                         .description = "Pedir ajuda ao professor",
                         .iconFile = pathFromUtf8(host.env("SystemRoot")) / "System32" / "shell32.dll",
                         .iconIndex = kHelpIconIndex};
  if (std::string error = platform.shell.createShortcut(shortcut); !error.empty())
    logging::logf("atalho na area de trabalho nao criado (pode estar bloqueado): %s", error.c_str());
}

}  // namespace tavelo::agente::features::help
