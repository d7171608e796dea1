#include "professor/app/desktop_entry.h"

#include <filesystem>

namespace tavelo::professor {

std::string quoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';  // field codes start with '%'
    out += c;
  }
  out += '"';
  return out;
}

std::string escapeEntryValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::string desktopEntry(const std::string& executable) {
  const std::string folder = std::filesystem::path(executable).parent_path().string();
  std::string entry = "[Desktop Entry]\nType=Application\nName=Tavelo\nComment=Tavelo\n";
  entry += "Exec=" + escapeEntryValue(quoteExecArgument(executable) + " -abrir") + "\n";
  entry += "Path=" + escapeEntryValue(folder) + "\n";
  entry += "Terminal=false\n";
  return entry;
}

}  // namespace tavelo::professor
