#include "professor/link/known_machines.h"

#include "base/files.h"

namespace tavelo::professor {

void KnownMachines::load() {
  auto text = readFile(file_);
  if (!text) return;
  for (AgentPtr& agent : parseMachines(*text)) registry_.insert(std::move(agent));
}

void KnownMachines::saveSoon() {
  if (pending_.exchange(true)) return;
  post_([this] {
    pending_ = false;  // changes from now on ask for another save
    saveNow();
  });
}

void KnownMachines::saveNow() {
  std::lock_guard lock(saveMu_);
  (void)writeFileAtomic(file_, formatMachines(registry_.all()), kModePublic);  // failures are not reported
}

}  // namespace tavelo::professor
