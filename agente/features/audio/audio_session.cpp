#include <cmath>
#include <string>

#include "agente/features/audio/audio.h"
#include "agente/features/audio/volume.h"
#include "agente/features/audio/volume_limiter.h"
#include "agente/platform/audio.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "agente/service/identity.h"
#include "base/log.h"

namespace tavelo::agente::features::audio {

namespace {

using Action = proto::AudioCommand::Action;

constexpr std::chrono::seconds kReportEvery{15};
constexpr std::chrono::milliseconds kLimitEvery{1500};

void report(Helper& helper) {
  if (auto state = helper.platform().audio.state())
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

ToastText limitedToast(int limit) {
  return {ui::glyph::warning, ui::colAmber, "Volume limitado",
          "O professor limitou o volume a " + std::to_string(limit) + "%."};
}

void limitLoop(const SessionContext& context, std::stop_token stop) {
  Helper& helper = context.helper;
  Platform& p = helper.platform();
  VolumeLimiter limiter(p.audio, p.clock, dataDir(p.host) / kVolumeLimitFile,
                        {.toast = [toasts = &context.toasts](int limit) { toasts->show(limitedToast(limit)); },
                         .report = [&helper] { report(helper); }});
  while (p.clock.sleepOrStop(stop, kLimitEvery)) limiter.pass();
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
    context.tasks.start([context](std::stop_token stop) { limitLoop(context, stop); });
  });
}

}  // namespace tavelo::agente::features::audio
