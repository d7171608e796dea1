#include "agente/features/schedules/agenda.h"

#include <algorithm>
#include <cstdio>

#include "agente/features/schedules/occurrences.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace tavelo::agente::features::schedules {

namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;

std::map<std::string, std::int64_t> parseDone(std::string_view text) {
  std::map<std::string, std::int64_t> done;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return done;
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it->is_number_integer()) done[it.key()] = it->get<std::int64_t>();
  return done;
}

std::string formatDone(const std::map<std::string, std::int64_t>& done) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [key, at] : done) doc[key] = at;
  return json::dumpIndented(doc);
}

std::string doneKey(const agSched& routine, const std::string& date, std::size_t step) {
  return routine.ID + "|" + date + "|" + std::to_string(step);
}

bool targetsSelf(const agSched& routine, const std::string& self) {
  return routine.Targets.empty() || std::find(routine.Targets.begin(), routine.Targets.end(), self) != routine.Targets.end();
}

// The step's time, or nothing when its offset throws it off the clock's range.
std::optional<std::int64_t> stepTime(std::time_t moment, std::int64_t offMinutes) {
  std::int64_t offset = 0, at = 0;
  if (__builtin_mul_overflow(offMinutes, std::int64_t{60}, &offset) ||
      __builtin_add_overflow(static_cast<std::int64_t>(moment), offset, &at))
    return std::nullopt;
  return at;
}

void writeOrLog(const std::filesystem::path& file, const std::string& text) {
  if (auto ec = writeFileAtomic(file, text, kModePublic))
    logging::logf("agenda: nao consegui gravar %s: %s", file.filename().string().c_str(), ec.message().c_str());
}

}  // namespace

Agenda::Agenda(const std::filesystem::path& dataDir, std::string self)
    : listFile_(dataDir / "agenda.json"), stateFile_(dataDir / "agenda_state.json"), self_(std::move(self)) {}

void Agenda::loadAgenda() {
  auto listText = readFile(listFile_, kMaxFileBytes);
  auto stateText = readFile(stateFile_, kMaxFileBytes);
  std::optional<agendaMsg> msg = listText ? parseAgendaMsg(*listText) : std::nullopt;
  if (listText && !msg) {
    keepBackup(listFile_, ".bad");  // kept for a look; the console's next push replaces the list
    logging::logf("agenda.json ilegivel, guardado como .bad: nenhuma tarefa ate o professor enviar a lista");
  }
  std::lock_guard lock(mu_);
  if (msg) msg_ = std::move(*msg);
  if (stateText) done_ = parseDone(*stateText);
}

void Agenda::agendaSet(std::string_view text, std::time_t receivedAt) {
  auto msg = parseAgendaMsg(text);
  if (!msg) {
    logging::logf("agenda: lista invalida: formato invalido");
    return;
  }
  msg->Skew = msg->Now > 0 ? static_cast<std::int64_t>(receivedAt) - msg->Now : 0;
  const std::string file = formatAgendaMsg(*msg);
  const std::size_t routines = msg->List.size();
  {
    std::lock_guard lock(mu_);
    msg_ = std::move(*msg);
  }
  writeOrLog(listFile_, file);
  logging::logf("agenda atualizada: %d tarefa(s)", static_cast<int>(routines));
}

void Agenda::collectDue(const agSched& routine, std::time_t now, std::vector<agDue>& due) {
  if (!targetsSelf(routine, self_)) return;
  for (std::time_t moment : agOccurrences(now, msg_.Skew, routine)) {
    const std::string date = localDate(moment);
    if (std::find(routine.Skip.begin(), routine.Skip.end(), date) != routine.Skip.end()) continue;
    for (std::size_t i = 0; i < routine.Steps.size(); ++i) {
      const agStep& step = routine.Steps[i];
      if (!isRoutineAction(step.Act)) continue;
      auto at = stepTime(moment, step.Off);
      if (!at || *at > now || *at < now - kDueWindowSeconds) continue;
      if (done_.emplace(doneKey(routine, date, i), static_cast<std::int64_t>(now)).second)
        due.push_back({routine, step});
    }
  }
}

std::vector<agDue> Agenda::agendaTick(std::time_t now) {
  std::vector<agDue> due;
  std::string state;
  {
    std::lock_guard lock(mu_);
    for (const agSched& routine : msg_.List) collectDue(routine, now, due);
    if (due.empty()) return due;
    std::erase_if(done_, [now](const auto& entry) { return entry.second < now - kDoneKeptSeconds; });
    state = formatDone(done_);
  }
  writeOrLog(stateFile_, state);  // only this tick writes it, so the order of writes is the order of ticks
  return due;
}

agendaMsg Agenda::current() {
  std::lock_guard lock(mu_);
  return msg_;
}

std::map<std::string, std::int64_t> Agenda::done() {
  std::lock_guard lock(mu_);
  return done_;
}

}  // namespace tavelo::agente::features::schedules
