#include "professor/features/activities/roll_call.h"

#include "professor/features/activities/roll_call_file.h"

#include "base/files.h"
#include "base/log.h"
#include "base/utf8.h"
#include "professor/features/activities/activity_text.h"

namespace tavelo::professor {

namespace {
constexpr std::size_t kMaxFileBytes = 8u << 20;
}  // namespace

RollCall::RollCall(const ActivityRoom& room, std::filesystem::path file, DelayedPoster later)
    : room_(room), saver_(std::move(file), std::move(later), [this] { return snapshot(); }) {}

void RollCall::load() {
  auto text = readFile(saver_.file(), kMaxFileBytes);
  if (!text) return;
  auto entries = parseRollCall(*text, std::time(nullptr));
  {
    std::lock_guard lock(mu_);
    entries_ = std::move(entries);
  }
  revision_.changed();
}

void RollCall::answer(const std::string& id, const proto::RollCallAnswer& answer, std::time_t now,
                      AwaitedAnswers::Clock::time_point steadyNow) {
  std::string name = cleanActivityText(answer.name, kRollCallNameMax);
  if (name.empty() || !awaited_.take(id, steadyNow)) return;
  std::string group = cleanActivityText(answer.group, kRollCallGroupMax);
  logging::logf("chamada: %s respondeu \"%s\" (%s)", id.c_str(), escapeForLog(name).c_str(), escapeForLog(group).c_str());
  {
    std::lock_guard lock(mu_);
    entries_[id] = {std::move(name), std::move(group), now};
  }
  revision_.changed();
  saver_.requestSave();
}

std::optional<RollCallEntry> RollCall::today(const std::string& id, std::time_t now) const {
  std::lock_guard lock(mu_);
  auto it = entries_.find(id);
  if (it == entries_.end() || !sameLocalDay(static_cast<std::time_t>(it->second.at), now)) return std::nullopt;
  return it->second;
}

std::string RollCall::snapshot() const {
  const std::time_t now = std::time(nullptr);
  std::map<std::string, RollCallEntry> kept;
  {
    std::lock_guard lock(mu_);
    for (const auto& [id, e] : entries_)
      if (sameLocalDay(static_cast<std::time_t>(e.at), now)) kept.emplace(id, e);
  }
  std::erase_if(kept, [&](const auto& entry) { return !room_.registry().find(entry.first); });
  return kept.empty() ? std::string() : formatRollCall(kept);
}

net::HttpResponse RollCall::list() const {
  const std::time_t now = std::time(nullptr);
  json::OrderedJson items = json::OrderedJson::array();
  for (const NotebookRow& row : room_.notebooks()) {
    const bool online = row.agent->with([](const AgentState& s) { return s.conn != nullptr; });
    auto entry = today(row.id, now);
    if (!online && !entry) continue;
    items.push_back(json::OrderedJson{{"id", row.id},
                                      {"notebook", row.name},
                                      {"nome", entry ? entry->name : ""},
                                      {"turma", entry ? entry->group : ""},
                                      {"em", entry ? entry->at : 0},
                                      {"online", online}});
  }
  return net::HttpResponse::json(json::dumpCompact(json::OrderedJson{{"itens", items}}));
}

net::HttpResponse RollCall::end() {
  room_.sendToCurrent({}, proto::command(std::string(proto::kRollCallEndCommand)));
  awaited_.closeAll();
  {
    std::lock_guard lock(mu_);
    entries_.clear();
  }
  revision_.changed();
  saver_.requestSave();  // the empty snapshot removes the file
  logging::logf("chamada encerrada");
  return okReply();
}

net::HttpResponse RollCall::api(const net::HttpRequest& request) {
  if (request.method != "POST") return list();
  auto body = readActivityBody(request);
  std::vector<std::string> ids;
  bool finish = false;
  if (!body || !json::readStringList(*body, "ids", ids) || !json::readBool(*body, "fim", finish)) return badActivityJson();
  if (finish) return end();
  return sentReply(askCurrent(room_, awaited_, ids, proto::command(std::string(proto::kRollCallCommand))));
}

}  // namespace tavelo::professor
