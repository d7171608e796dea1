#pragma once
// Windows shortcut files (".lnk") through the shell's link object, written and read back.
#include <filesystem>
#include <optional>
#include <string>

namespace tavelo::professor {

struct Shortcut {
  std::wstring target;
  std::wstring arguments;
  std::wstring workingFolder;
  std::wstring description;
  int showCommand = 1;  // SW_SHOWNORMAL
};

// COM for the calling thread while it lives (the link object needs it).
class ComScope {
 public:
  ComScope();
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool owned_ = false;
};

// Writes the shortcut file, replacing any; an error text, or empty. Needs a ComScope.
std::string saveShellLink(const std::filesystem::path& file, const Shortcut& link);
// The shortcut in the file, or nothing when it cannot be read. Needs a ComScope.
std::optional<Shortcut> loadShellLink(const std::filesystem::path& file);

}  // namespace tavelo::professor
