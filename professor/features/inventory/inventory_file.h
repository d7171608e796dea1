#pragma once
// "inventario.json": each notebook's latest document with when it arrived, the documents written
// and read back exactly as the notebooks sent them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tavelo::professor {

struct InventoryEntry {
  std::int64_t at = 0;  // Unix seconds
  std::shared_ptr<const std::string> document;  // raw JSON, as received
};

// {"<id>":{"em":<at>,"dados":<document>},...} with the documents spliced in as they are.
std::string formatInventories(const std::map<std::string, InventoryEntry>& entries);
std::map<std::string, InventoryEntry> parseInventories(std::string_view text);

}  // namespace tavelo::professor
