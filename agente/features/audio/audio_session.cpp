#include <cmath>
#include <string>

#include "agente/features/audio/audio.h"
#include "agente/features/audio/volume.h"
#include "base/log.h"

namespace tavelo::agente::features::audio {

namespace {

using Action = proto::AudioCommand::Action;

constexpr std::chrono::seconds kReportEvery{15};

void report(Helper& helper) {
  std::string error;
  if (auto state = helper.platform().audio.state(error))
    (void)helper.sendJSON(proto::toAudioReport({state->muted, std::lround(state->level * 100)}));
}

ToastText changedToast(const proto::AudioCommand& command) {
  using namespace ui;
  switch (command.action) {
    case Action::mute:
      return {glyph::muted, colAmber, "Som desativado", "O professor silenciou este computador."};
    case Action::unmute:
      return {glyph::speaker, colGreen, "Som ativado", "O professor reativou o som."};
    case Action::setVolume:
      break;
  }
  return {glyph::speaker, colBlue, "Volume ajustado",
          std::to_string(clampPercent(command.percent)) + "% definido pelo professor."};
}

void change(const SessionContext& context, const proto::AudioCommand& command) {
  if (auto error = setAudio(context.helper.platform().audio, command); !error.empty()) {
    logging::logf("audio: %s", error.c_str());
    return;
  }
  context.toasts.show(changedToast(command));
  report(context.helper);
}

}  // namespace

void registerSession(SessionContext& context) {
  // Audio calls can be slow; they run as tasks so the reader goes on.
  for (const char* c : {"mute", "unmute", "volume"})
    context.helper.onCommand(c, [context](const proto::Msg& m) {
      if (auto command = proto::readAudioCommand(m))
        context.tasks.start([context, command = *command](std::stop_token) { change(context, command); });
    });
  context.helper.onStarted([context] {
    context.tasks.start([&helper = context.helper](std::stop_token stop) {
      do report(helper);
      while (helper.platform().clock.sleepOrStop(stop, kReportEvery));
    });
  });
}

}  // namespace tavelo::agente::features::audio
