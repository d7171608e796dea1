#include "agente/features/sites/hosts_section.h"

#include "base/strings.h"

namespace tavelo::agente::features::sites {

namespace {

constexpr std::string_view kSinkhole = "0.0.0.0 ";

std::vector<std::string> linesOf(std::string_view text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) clean += text[i];
  return split(clean, '\n');
}

bool startsWith(const std::string& line, std::string_view prefix) { return std::string_view(line).starts_with(prefix); }

// Index of the end marker that closes a section opened at `begin`, or lines.size() when none.
std::size_t closingMarker(const std::vector<std::string>& lines, std::size_t begin) {
  for (std::size_t i = begin + 1; i < lines.size(); ++i) {
    if (startsWith(lines[i], kHostsEnd)) return i;
    if (startsWith(lines[i], kHostsBegin)) break;
  }
  return lines.size();
}

std::vector<std::string> withoutSection(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (startsWith(lines[i], kHostsEnd)) continue;  // a stray end marker is ours too
    if (!startsWith(lines[i], kHostsBegin)) {
      kept.push_back(lines[i]);
      continue;
    }
    std::size_t end = closingMarker(lines, i);
    if (end < lines.size()) {
      i = end;
      continue;
    }
    while (i + 1 < lines.size() && startsWith(lines[i + 1], kSinkhole)) ++i;
  }
  while (!kept.empty() && trim(kept.back()).empty()) kept.pop_back();
  return kept;
}

}  // namespace

std::string rewriteHosts(std::string_view current, const std::vector<std::string>& domains) {
  auto lines = withoutSection(linesOf(current));
  if (!domains.empty()) {
    lines.push_back("");
    lines.push_back(std::string(kHostsBegin));
    for (const auto& d : domains) {
      lines.push_back(std::string(kSinkhole) + d);
      lines.push_back(std::string(kSinkhole) + "www." + d);
    }
    lines.push_back(std::string(kHostsEnd));
  }
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace tavelo::agente::features::sites
