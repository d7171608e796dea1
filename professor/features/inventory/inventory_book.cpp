#include "professor/features/inventory/inventory_book.h"

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "proto/activities.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kMaxFileBytes = 256u << 20;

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

InventoryBook::InventoryBook(const ActivityRoom& room, const RollCall& rollCall, std::filesystem::path file, Poster post)
    : room_(room), rollCall_(rollCall), saver_(std::move(file), std::move(post), [this] { return snapshot(); }) {}

void InventoryBook::load() {
  auto text = readFile(saver_.file(), kMaxFileBytes);
  if (!text) return;
  auto entries = parseInventories(*text);
  std::lock_guard lock(mu_);
  entries_ = std::move(entries);
}

void InventoryBook::receive(const std::string& id, const std::string& document, std::int64_t now) {
  if (document.size() > kInventoryMaxBytes || !json::parse(document)) return;
  {
    std::lock_guard lock(mu_);
    entries_[id] = {now, std::make_shared<const std::string>(document)};
  }
  logging::logf("inventario de %s recebido (%zu bytes)", id.c_str(), document.size());
  saver_.requestSave();
}

std::string InventoryBook::snapshot() const {
  std::map<std::string, InventoryEntry> kept;
  {
    std::lock_guard lock(mu_);
    kept = entries_;  // documents are shared, not copied
  }
  std::erase_if(kept, [&](const auto& entry) { return !room_.registry().find(entry.first); });
  return kept.empty() ? std::string() : formatInventories(kept);
}

net::HttpResponse InventoryBook::list() const {
  const std::time_t now = std::time(nullptr);
  std::string out = "{\"itens\":[";
  bool first = true;
  for (const NotebookRow& row : room_.notebooks()) {
    InventoryEntry entry;
    {
      std::lock_guard lock(mu_);
      auto it = entries_.find(row.id);
      if (it == entries_.end()) continue;
      entry = it->second;
    }
    const bool online = row.agent->with([](AgentState& s) { return s.conn != nullptr; });
    auto ident = rollCall_.today(row.id, now);
    if (!first) out += ',';
    first = false;
    out += json::dumpCompact(json::OrderedJson{{"id", row.id}, {"notebook", row.name}, {"nome", ident ? ident->name : ""},
                                               {"online", online}, {"em", entry.at}});
    out.pop_back();  // the document goes in as it is, after the other fields
    out += ",\"dados\":" + *entry.document + "}";
  }
  return net::HttpResponse::json(out + "]}");
}

net::HttpResponse InventoryBook::api(const net::HttpRequest& request) {
  if (request.method != "POST") return list();
  auto body = readActivityBody(request);
  std::vector<std::string> ids;
  if (!body || !json::readStringList(*body, "ids", ids)) return badActivityJson();
  return sentReply(room_.sendToCurrent(ids, proto::command(std::string(proto::kInventoryCommand))));
}

}  // namespace tavelo::professor
