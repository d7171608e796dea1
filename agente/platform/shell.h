#pragma once
// The desktop shell: opening things, locking the workstation, wallpaper, shortcuts.
#include <filesystem>
#include <string>

namespace tavelo::agente {

// A shortcut file (.lnk) that starts `target` with `arguments`.
struct ShellShortcut {
  std::filesystem::path file;
  std::filesystem::path target;
  std::string arguments, description;
  std::filesystem::path iconFile;
  int iconIndex = 0;
};

class IShell {
 public:
  virtual ~IShell() = default;
  // Asks the shell to "open" `target` (a program, document, folder or address) with
  // `parameters` handed over as they are; false when the shell refused.
  virtual bool open(const std::string& target, const std::string& parameters) = 0;
  // Asks the shell to start `program` with `argument` as exactly one argument, whatever blanks,
  // quotes or dashes it holds (an address never becomes a switch of the program).
  virtual bool openWithArgument(const std::string& program, const std::string& argument) {
    return open(program, argument);
  }
  virtual bool exists(const std::string& path) = 0;
  virtual void lockWorkstation() = 0;
  // Makes the picture file the user's desktop wallpaper, saved in the user's profile and
  // announced to the running programs; the error text, "" on success.
  virtual std::string setWallpaper(const std::string& path) = 0;
  // Creates (or replaces) the shortcut file; the error text, "" on success.
  virtual std::string createShortcut(const ShellShortcut& /*shortcut*/) { return "atalhos sem suporte"; }
  // Sends the desktop's icon view the command of its own "show desktop icons" switch, which flips
  // them; false when no desktop icon view was found.
  virtual bool toggleDesktopIcons() { return false; }
};

}  // namespace tavelo::agente
