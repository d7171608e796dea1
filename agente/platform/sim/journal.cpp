#include "agente/platform/sim/journal.h"

#include <chrono>
#include <cstdio>

#include "base/files.h"
#include "base/log.h"

namespace tavelo::agente::sim {

void Journal::append(std::string_view kind, const json::OrderedJson& fields) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  json::OrderedJson line{{"t", ms}, {"kind", kind}};
  for (const auto& [key, value] : fields.items()) line[key] = value;
  const std::string text = json::dumpCompact(line) + "\n";

  // The file is opened per line so that a test may remove or truncate it between steps.
  std::lock_guard lock(mu_);
  std::FILE* f = openWithMode(file_, "ab", kModePublic);
  if (!f) {
    logging::logf("substituto: diario %s inacessivel", file_.string().c_str());
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace tavelo::agente::sim
