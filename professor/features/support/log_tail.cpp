#include "professor/features/support/log_tail.h"

#include <algorithm>
#include <fstream>
#include <regex>

#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::professor {

namespace {

constexpr const char* kMask = "***";
// The patterns are matched on this much of a line at most: the matcher recurses per character,
// and only the first kLogLineBytes are shown anyway.
constexpr std::size_t kMaskedLineBytes = 2048;

const std::regex& emailPattern() {
  static const std::regex re(R"([^\s@<>()]+@[^\s@<>()]+\.[A-Za-z]{2,})");
  return re;
}

const std::regex& secretSettingPattern() {
  static const std::regex re(R"((token|fingerprint|senha|libhash|libsalt|password)([=: ]+)\S+)", std::regex::icase);
  return re;
}

const std::regex& ipv4Pattern() {
  static const std::regex re(R"((^|[^0-9.])((?:[0-9]{1,3}\.){3}[0-9]{1,3})(?![0-9.]))");
  return re;
}

// Every occurrence of `needle`, compared without regard to ASCII case, becomes the mask.
void maskLiteral(std::string& line, std::string_view needle) {
  if (needle.empty()) return;
  const std::string lowNeedle = toLower(needle);
  std::string low = toLower(line);
  for (std::size_t at = low.find(lowNeedle); at != std::string::npos; at = low.find(lowNeedle, at + 3)) {
    line.replace(at, needle.size(), kMask);
    low.replace(at, needle.size(), kMask);
  }
}

bool keptAddress(const std::string& ip, const LogSecrets& secrets) {
  if (ip.rfind("127.", 0) == 0 || ip == "0.0.0.0") return true;
  return std::find(secrets.ownAddresses.begin(), secrets.ownAddresses.end(), ip) != secrets.ownAddresses.end();
}

std::string maskAddresses(const std::string& line, const LogSecrets& secrets) {
  std::string out;
  auto last = line.cbegin();
  for (std::sregex_iterator it(line.begin(), line.end(), ipv4Pattern()), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[2].first);
    out += keptAddress(m[2].str(), secrets) ? m[2].str() : std::string("*.*.*.*");
    last = m[2].second;
  }
  out.append(last, line.cend());
  return out;
}

}  // namespace

bool droppedLogLine(std::string_view line) { return line.empty() || icontains(line, "exec "); }

std::string maskLogLine(std::string_view line, const LogSecrets& secrets) {
  std::string out(line);
  // Longest first: a token holding a user name is masked whole.
  std::vector<std::string> literals = secrets.literals;
  for (const std::string& name : secrets.userNames)
    if (countCodePoints(name) >= 2) literals.push_back(name);
  std::sort(literals.begin(), literals.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& literal : literals) maskLiteral(out, literal);
  out = std::regex_replace(out, emailPattern(), "***@***");
  out = std::regex_replace(out, secretSettingPattern(), "$1$2***");
  return maskAddresses(out, secrets);
}

std::vector<std::string> lastLogLinesOfText(std::string_view text, std::size_t n, const LogSecrets& secrets) {
  std::vector<std::string> kept;
  for (std::string& raw : split(text, '\n')) {
    raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
    if (!droppedLogLine(raw)) kept.push_back(std::move(raw));
  }
  // Masking never adds or removes a line, so only the last n need it.
  if (kept.size() > n) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(n));
  for (std::string& line : kept)
    line = std::string(cutUtf8(maskLogLine(cutUtf8(line, kMaskedLineBytes), secrets), kLogLineBytes));
  return kept;
}

std::vector<std::string> lastLogLines(const std::filesystem::path& file, std::size_t n, const LogSecrets& secrets) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from = size > static_cast<std::streamoff>(kLogTailBytes) ? size - static_cast<std::streamoff>(kLogTailBytes) : 0;
  in.seekg(from);
  std::string text(static_cast<std::size_t>(size - from), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return lastLogLinesOfText(text, n, secrets);
}

}  // namespace tavelo::professor
