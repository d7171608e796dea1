#include <string>

#include "agente/features/audio/audio.h"
#include "agente/features/audio/messages.h"
#include "agente/features/audio/volume.h"
#include "base/log.h"

namespace tavelo::agente::features::audio {

namespace {

constexpr std::chrono::seconds kReportEvery{15};

void report(Helper& helper) {
  std::string error;
  if (auto state = helper.platform().audio.state(error)) (void)helper.sendJSON(audioReport(*state));
}

void change(const SessionContext& context, const std::string& c, std::int64_t percent) {
  using namespace ui;
  if (auto error = setAudio(context.helper.platform().audio, c, percent); !error.empty()) {
    logging::logf("audio: %s", error.c_str());
    return;
  }
  if (c == "mute")
    context.toasts.show({glyph::muted, colAmber, "Som desativado", "O professor silenciou este computador."});
  else if (c == "unmute")
    context.toasts.show({glyph::speaker, colGreen, "Som ativado", "O professor reativou o som."});
  else
    context.toasts.show({glyph::speaker, colBlue, "Volume ajustado",
                         std::to_string(clampPercent(percent)) + "% definido pelo professor."});
  report(context.helper);
}

}  // namespace

void registerSession(SessionContext& context) {
  // Audio calls can be slow; they run as tasks so the reader goes on.
  for (const char* c : {"mute", "unmute", "volume"})
    context.helper.onCommand(c, [context](const proto::Msg& m) {
      context.tasks.start(
          [context, c = m.C, percent = readPercent(m)](std::stop_token) { change(context, c, percent); });
    });
  context.helper.onStarted([context] {
    context.tasks.start([&helper = context.helper](std::stop_token stop) {
      do report(helper);
      while (helper.platform().clock.sleepOrStop(stop, kReportEvery));
    });
  });
}

}  // namespace tavelo::agente::features::audio
