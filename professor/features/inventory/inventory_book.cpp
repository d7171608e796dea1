#include "professor/features/inventory/inventory_book.h"

#include "professor/features/inventory/inventory_file.h"

#include "base/files.h"
#include "base/log.h"
#include "proto/activities.h"

namespace tavelo::professor {

namespace {
constexpr std::size_t kMaxFileBytes = 256u << 20;
}  // namespace

InventoryBook::InventoryBook(const ActivityRoom& room, const RollCall& rollCall, std::filesystem::path file, DelayedPoster later)
    : room_(room), rollCall_(rollCall), saver_(std::move(file), std::move(later), [this] { return snapshot(); }) {}

void InventoryBook::load() {
  auto text = readFile(saver_.file(), kMaxFileBytes);
  if (!text) return;
  auto entries = parseInventories(*text);
  std::lock_guard lock(mu_);
  entries_ = std::move(entries);
}

void InventoryBook::receive(const std::string& id, const std::string& document, std::int64_t now,
                            AwaitedAnswers::Clock::time_point steadyNow) {
  // The cheap size check first, then the request: only an asked-for document is parsed at all.
  if (document.size() > kInventoryMaxBytes || !awaited_.take(id, steadyNow) || !json::parse(document)) return;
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
    const bool online = row.agent->with([](const AgentState& s) { return s.conn != nullptr; });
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
  return sentReply(askCurrent(room_, awaited_, ids, proto::command(std::string(proto::kInventoryCommand))));
}

}  // namespace tavelo::professor
