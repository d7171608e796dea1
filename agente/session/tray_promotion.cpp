#include "agente/session/tray_promotion.h"

#include "agente/platform/clock.h"
#include "agente/platform/registry.h"
#include "base/log.h"
#include "base/strings.h"

namespace tavelo::agente {

namespace {

constexpr int kAttempts = 20;
constexpr std::chrono::seconds kPause{2};

enum class Look { found, notYet, noKey };

Look markAgentKey(IRegistry& registry) {
  std::vector<std::string> icons;
  if (!registry.subkeys(Hive::currentUser, kNotifyIconSettingsKey, icons).ok) return Look::noKey;
  for (const auto& icon : icons) {
    const std::string key = std::string(kNotifyIconSettingsKey) + "\\" + icon;
    std::string path;
    if (!registry.getString(Hive::currentUser, key, "ExecutablePath", path).ok || !isAgentExecutable(path)) continue;
    std::uint32_t promoted = 0;
    if (!registry.getDword(Hive::currentUser, key, "IsPromoted", promoted).ok || promoted != 1) {
      if (registry.setDword(Hive::currentUser, key, "IsPromoted", 1).ok) logging::logf("icone da bandeja colocado a vista");
    }
    return Look::found;
  }
  return Look::notYet;
}

}  // namespace

bool isAgentExecutable(std::string_view executablePath) {
  const std::string lower = toLower(executablePath);
  const auto endsWith = [&](std::string_view tail) {
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith("orbela\\agente.exe") || endsWith("\\bin\\agente.exe");
}

void promoteTrayIcon(IRegistry& registry, IClock& clock, std::stop_token stop) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!clock.sleepOrStop(stop, kPause)) return;
    if (markAgentKey(registry) != Look::notYet) return;
  }
}

}  // namespace tavelo::agente
