#include "base/file_names.h"

#include <array>
#include <cstdio>

#include "base/strings.h"
#include "base/utf8.h"

namespace fs = std::filesystem;

namespace tavelo {

namespace {

constexpr std::string_view kUnsafe = "<>:\"/\\|?*";
// Past this many taken names something is wrong with the folder; give up rather than spin.
constexpr int kMaxNumbered = 10000;

// Windows opens a device for these whatever the extension (and blanks before it): "nul.txt",
// "COM¹.log" and "CONIN$" are no files.
bool isReservedDeviceName(std::string_view name) {
  std::string stem = toUpper(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static constexpr std::array kPlain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* reserved : kPlain)
    if (stem == reserved) return true;
  if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return false;
  const std::string_view digit = std::string_view(stem).substr(3);
  static constexpr std::array kSuperscripts = {"\u00b9", "\u00b2", "\u00b3"};  // superscript one to three
  for (const char* superscript : kSuperscripts)
    if (digit == superscript) return true;
  return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9';
}

// Unicode format characters: invisible, and some reorder what follows ("x\u202etxt.exe" shows as
// "xexe.txt"), so a name keeps none of them.
bool isFormatCharacter(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  for (auto [first, last] : kRanges)
    if (c >= first && c <= last) return true;
  return false;
}

char32_t decodeSequence(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
  }
}

// ASCII and C1 controls and the characters Windows refuses become "_"; format characters go.
// Malformed bytes are left for the caller's own UTF-8 repair.
std::string replaceUnsafeCharacters(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = utf8SequenceLength(name, i);
    if (length == 0) {
      out += name[i++];
      continue;
    }
    const std::string_view sequence = name.substr(i, length);
    i += length;
    const char32_t c = decodeSequence(sequence);
    if (isFormatCharacter(c)) continue;
    const bool control = c < 32 || (c >= 0x7F && c <= 0x9F);
    if (control || (c < 128 && kUnsafe.find(static_cast<char>(c)) != std::string_view::npos)) out += '_';
    else out += sequence;
  }
  return out;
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
  std::string out = replaceUnsafeCharacters(lastPathElement(name));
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
