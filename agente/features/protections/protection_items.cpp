#include "agente/features/protections/protection_items.h"

#include <algorithm>

#include "base/strings.h"

namespace tavelo::agente::features::protections {

bool isItem(std::string_view name) {
  return std::find(kItemOrder.begin(), kItemOrder.end(), name) != kItemOrder.end();
}

bool contains(const Items& items, std::string_view name) {
  return std::find(items.begin(), items.end(), name) != items.end();
}

Items defaultItems() {
  Items out;
  for (auto item : kItemOrder)
    if (item != "powershell") out.emplace_back(item);
  return out;
}

Items normaliseItems(const Items& items) {
  Items out;
  for (const auto& raw : items) {
    std::string name = toLower(trim(raw));
    if (isItem(name) && !contains(out, name)) out.push_back(std::move(name));
  }
  std::sort(out.begin(), out.end());
  return out;
}

Items parseItems(std::string_view text) { return normaliseItems(split(text, ',')); }

std::string joinItems(const Items& items, std::string_view separator) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
  return out;
}

}  // namespace tavelo::agente::features::protections
