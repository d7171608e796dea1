#include "base/file_names.h"

#include <array>
#include <cstdio>

#include "base/strings.h"

namespace fs = std::filesystem;

namespace tavelo {

namespace {

constexpr std::string_view kUnsafe = "<>:\"/\\|?*";
// Past this many taken names something is wrong with the folder; give up rather than spin.
constexpr int kMaxNumbered = 10000;

bool isReservedDeviceName(std::string_view name) {
  const std::string stem = toUpper(name.substr(0, name.find('.')));
  static constexpr std::array kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const char* reserved : kPlain)
    if (stem == reserved) return true;
  const bool numbered = stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT"));
  return numbered && stem[3] >= '1' && stem[3] <= '9';
}

std::string_view trimBlanksAndDots(std::string_view s) {
  const auto isTrimmed = [](char c) { return c == ' ' || c == '.' || c == '\t'; };
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

fs::path pathFromUtf8(std::string_view text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string lastPathElement(std::string_view name) {
  const auto sep = name.find_last_of("/\\");
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::string safeFileName(std::string_view name, std::string_view fallback) {
  std::string out = lastPathElement(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || kUnsafe.find(c) != std::string_view::npos) c = '_';
  out = std::string(trimBlanksAndDots(out));
  if (out.empty()) return std::string(fallback);
  if (isReservedDeviceName(out)) out.insert(0, "_");
  return out;
}

std::string fileNamePart(std::string_view name) {
  const auto kept = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  };
  std::string out;
  bool inRun = false;  // inside a run of replaced characters
  for (char c : name) {
    if (kept(c))
      out += c;
    else if (!inRun)
      out += '_';
    inRun = !kept(c);
  }
  return out;
}

std::string numberedName(std::string_view name, int n) {
  const auto dot = name.rfind('.');
  const auto sep = name.find_last_of("/\\");
  const bool hasExtension = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
  const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
  const std::string_view extension = hasExtension ? name.substr(dot) : std::string_view{};
  return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
}

bool isInsideFolder(const fs::path& folder, const fs::path& path) {
  const fs::path base = folder.lexically_normal();
  const fs::path rel = path.lexically_normal().lexically_relative(base);
  if (rel.empty() || rel == ".") return false;
  const std::string first = rel.begin()->string();
  return first != ".." && !rel.is_absolute();
}

std::optional<fs::path> moveToFreeName(const fs::path& from, const fs::path& folder, std::string_view name,
                                       std::error_code& error) {
  for (int n = 1; n <= kMaxNumbered; ++n) {
    const fs::path candidate = folder / pathFromUtf8(n == 1 ? std::string(name) : numberedName(name, n));
    error = moveNoReplace(from, candidate);
    if (!error) return candidate;
    if (error != std::errc::file_exists) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavelo
