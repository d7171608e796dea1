#include "professor/panel/usage.h"

#include <utility>

#include "base/files.h"
#include "base/json.h"

namespace tavelo::professor {

namespace {

UsageTable parseTable(std::string_view text) {
  UsageTable table;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return table;
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it->is_number_integer()) table[it.key()] = it->get<std::int64_t>();
  return table;
}

std::string formatTable(const UsageTable& table) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [name, count] : table) doc[name] = count;
  return json::dumpIndented(doc);
}

}  // namespace

void UsageStore::loadOnce() {
  if (std::exchange(loaded_, true)) return;
  // Small file; read once at the first use, before any count could be written.
  if (auto text = readFile(file_, 1 << 20)) counts_ = parseTable(*text);
}

void UsageStore::count(std::string_view name) {
  if (name.empty()) return;
  {
    std::lock_guard lock(mu_);
    loadOnce();
    auto it = counts_.find(name);
    if (it == counts_.end()) it = counts_.emplace(std::string(name), 0).first;
    ++it->second;
  }
  changed();
}

UsageTable UsageStore::snapshot() {
  std::lock_guard lock(mu_);
  loadOnce();
  return counts_;
}

void UsageStore::subtractReported(const UsageTable& reported) {
  {
    std::lock_guard lock(mu_);
    loadOnce();
    for (const auto& [name, count] : reported) {
      auto it = counts_.find(name);
      if (it == counts_.end()) continue;
      it->second -= count;
      if (it->second <= 0) counts_.erase(it);
    }
  }
  changed();
}

void UsageStore::changed() {
  {
    std::lock_guard lock(mu_);
    dirty_ = true;
    if (writing_) return;  // the posted or running writer picks this change up
    writing_ = true;
  }
  if (post_) return post_([this] { writeWhileChanged(); });
  writeWhileChanged();
}

void UsageStore::writeWhileChanged() {
  for (;;) {
    std::string text;
    {
      std::lock_guard lock(mu_);
      if (!dirty_) {
        writing_ = false;
        return;
      }
      dirty_ = false;
      text = formatTable(counts_);
    }
    (void)writeFileAtomic(file_, text, kModePublic);  // a failed write is retried with the next change
  }
}

net::HttpResponse CountingHandler::handle(const net::HttpRequest& request) {
  if (request.method == "POST" && panel_.admits(request)) usage_.count(panel_.counterFor(request.path));
  return panel_.handle(request);
}

}  // namespace tavelo::professor
