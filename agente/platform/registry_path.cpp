#include "agente/platform/registry_path.h"

#include "base/strings.h"

namespace tavelo::agente {

std::vector<std::string> keyParts(std::string_view key) {
  std::vector<std::string> parts;
  for (auto& part : split(key, '\\'))
    if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string normalizeKey(std::string_view key) {
  std::string out;
  for (const auto& part : keyParts(key)) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

}  // namespace tavelo::agente
