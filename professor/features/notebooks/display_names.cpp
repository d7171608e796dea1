#include "professor/features/notebooks/display_names.h"

#include "base/files.h"
#include "base/json.h"

namespace tavelo::professor {

void DisplayNames::load() {
  auto text = readFile(file_);
  if (!text) return;
  auto doc = json::parse(*text);
  if (!doc || !doc->is_object()) return;
  std::lock_guard lock(mu_);
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it->is_string()) names_[it.key()] = it->get<std::string>();
  revision_.changed();
}

void DisplayNames::save() {
  std::lock_guard saving(saveMu_);
  std::string text;
  {
    std::lock_guard lock(mu_);
    text = json::dumpIndented(json::OrderedJson(names_));
  }
  (void)writeFileAtomic(file_, text, kModePublic);  // failures are not reported
}

std::string DisplayNames::displayName(const std::string& id, const std::string& fallback) const {
  std::lock_guard lock(mu_);
  auto it = names_.find(id);
  return it != names_.end() && !it->second.empty() ? it->second : fallback;
}

void DisplayNames::set(const std::string& id, const std::string& name) {
  std::lock_guard lock(mu_);
  if (name.empty())
    names_.erase(id);
  else
    names_[id] = name;
  revision_.changed();
}

void DisplayNames::erase(const std::string& id) {
  std::lock_guard lock(mu_);
  names_.erase(id);
  revision_.changed();
}

}  // namespace tavelo::professor
