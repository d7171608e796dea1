#include <memory>

#include "agente/features/schedules/agenda.h"
#include "agente/features/schedules/newest_list.h"
#include "agente/features/schedules/schedules.h"
#include "agente/platform/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "proto/schedules.h"
#include "proto/windows.h"

namespace tavelo::agente::features::schedules {

namespace {

constexpr std::chrono::seconds kCheckPause{5};
constexpr std::chrono::seconds kStepPause{2};

std::time_t unixSeconds(std::chrono::system_clock::time_point at) { return std::chrono::system_clock::to_time_t(at); }

// The console command a step stands for; closing the windows takes the countdown's form.
proto::Msg stepCommand(const agStep& step) {
  if (step.Act == "closewin") return proto::toCloseWindowsCommand(proto::CloseWindows::routine);
  return proto::commandWithText(step.Act, step.Text);
}

void runDue(Service& service, const std::vector<agDue>& due, std::stop_token stop) {
  for (std::size_t i = 0; i < due.size(); ++i) {
    if (i > 0 && !service.platform().clock.sleepOrStop(stop, kStepPause)) return;
    std::string name;
    json::appendQuoted(name, due[i].s.Name);
    logging::logf("agenda: %s -> %s", name.c_str(), due[i].st.Act.c_str());
    service.dispatchAsConsole(stepCommand(due[i].st));
  }
}

void takePushedLists(Agenda& agenda, NewestList& pushed) {
  while (auto list = pushed.take()) agenda.agendaSet(list->text, list->receivedAt);
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  auto agenda = std::make_shared<Agenda>(service.dataDir(), service.id());
  auto pushed = std::make_shared<NewestList>();
  agenda->loadAgenda();
  context.commands.onCommand(std::string(proto::kAgendaCommand), [&service, agenda, pushed](const proto::Msg& m) {
    if (pushed->offer({m.Text, unixSeconds(service.platform().clock.now())}))
      service.startTask([agenda, pushed](std::stop_token) { takePushedLists(*agenda, *pushed); });
  });
  service.every(kCheckPause, [&service, agenda](std::stop_token stop, std::chrono::system_clock::time_point now) {
    runDue(service, agenda->agendaTick(unixSeconds(now)), stop);
  });
}

}  // namespace tavelo::agente::features::schedules
