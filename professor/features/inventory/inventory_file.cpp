#include "professor/features/inventory/inventory_file.h"

#include "base/json.h"
#include "base/strings.h"

namespace tavelo::professor {

namespace {

// `"key":` then the raw document.
void appendEntry(std::string& out, const std::string& id, const InventoryEntry& e) {
  json::appendQuoted(out, id);
  out += ":{\"em\":" + std::to_string(e.at) + ",\"dados\":";
  out += *e.document;
  out += '}';
}

// The end of the JSON value that starts at `at` in a text known to be valid JSON.
std::size_t valueEnd(std::string_view text, std::size_t at) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      else continue;
      if (depth == 0 && !inString) return i + 1;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') {
      if (depth == 0) return i;  // a number or word ending where its object does
      if (--depth == 0) return i + 1;
    } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
      return i;
    }
  }
  return text.size();
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
  return at;
}

// Calls `member`(key, raw value) for each member of the object at `at`; false when it is not one.
template <class Member>
bool eachMember(std::string_view text, std::size_t at, Member member) {
  at = skipSpace(text, at);
  if (at >= text.size() || text[at] != '{') return false;
  at = skipSpace(text, at + 1);
  while (at < text.size() && text[at] != '}') {
    const std::size_t keyEnd = valueEnd(text, at);
    auto key = json::parse(text.substr(at, keyEnd - at));
    at = skipSpace(text, keyEnd);
    if (!key || !key->is_string() || at >= text.size() || text[at] != ':') return false;
    const std::size_t start = skipSpace(text, at + 1), end = valueEnd(text, start);
    member(key->get<std::string>(), start, text.substr(start, end - start));
    at = skipSpace(text, end);
    if (at < text.size() && text[at] == ',') at = skipSpace(text, at + 1);
  }
  return true;
}

}  // namespace

std::string formatInventories(const std::map<std::string, InventoryEntry>& entries) {
  std::string out = "{";
  for (const auto& [id, e] : entries) {
    if (out.size() > 1) out += ',';
    appendEntry(out, id, e);
  }
  return out + "}";
}

// The documents come back as the bytes that were stored: the file is checked as a whole, then
// each "dados" is taken as it stands in the text.
std::map<std::string, InventoryEntry> parseInventories(std::string_view text) {
  std::map<std::string, InventoryEntry> entries;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return entries;
  eachMember(text, 0, [&](const std::string& id, std::size_t at, std::string_view) {
    InventoryEntry e;
    eachMember(text, at, [&](const std::string& key, std::size_t, std::string_view raw) {
      if (key == "em") e.at = parseInt(raw).value_or(0);
      else if (key == "dados") e.document = std::make_shared<const std::string>(raw);
    });
    if (e.document) entries.insert_or_assign(id, std::move(e));
  });
  return entries;
}

}  // namespace tavelo::professor
