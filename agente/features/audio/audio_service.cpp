#include "agente/features/audio/audio.h"
#include "agente/features/audio/volume_limiter.h"
#include "base/files.h"
#include "base/log.h"
#include "proto/audio.h"

namespace tavelo::agente::features::audio {

namespace {

void setVolumeLimit(const std::filesystem::path& dataDir, std::int64_t percent) {
  const std::string text = std::to_string(percent);
  if (auto ec = writeFileAtomic(dataDir / kVolumeLimitFile, text, kModePublic))
    logging::logf("%s: %s", kVolumeLimitFile, ec.message().c_str());
  logging::logf("limite de volume: %lld%%", static_cast<long long>(percent));
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  context.commands.onCommand("volmax", [&service](const proto::Msg& m) {
    if (auto percent = proto::readVolumeLimitCommand(m)) setVolumeLimit(service.dataDir(), *percent);
  });
}

}  // namespace tavelo::agente::features::audio
