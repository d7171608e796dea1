#include "agente/features/shared_folder/shared_mirror.h"

#include <optional>

#include "base/file_names.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/utf8.h"
#include "proto/files.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::shared_folder {

namespace {

constexpr auto kSettle = std::chrono::seconds(2);

std::string logName(const std::string& name) { return escapeForLog(name); }

}  // namespace

std::string SharedMirror::Local::signature() const {
  return std::to_string(size) + "|" + std::to_string(written.time_since_epoch().count());
}

SharedMirror::SharedMirror(fs::path folder, Hooks hooks) : folder_(std::move(folder)), hooks_(std::move(hooks)) {}

std::optional<SharedMirror::Local> SharedMirror::stateOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return std::nullopt;
  Local local{fs::file_size(file, ec), {}};
  if (!ec) local.written = fs::last_write_time(file, ec);
  if (ec || local.size == 0 || local.size > static_cast<std::uintmax_t>(proto::kSharedFileMax)) return std::nullopt;
  return local;
}

std::vector<std::pair<std::string, SharedMirror::Local>> SharedMirror::stableChanged(fs::file_time_type fileNow) {
  std::vector<std::pair<std::string, Local>> ready;
  std::map<std::string, std::uintmax_t> sizes;
  std::error_code ec;
  std::lock_guard lock(mu_);
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = utf8Of(it->path().filename());
    if (proto::isSkippedSharedName(name)) continue;
    auto local = stateOf(it->path());
    if (!local) continue;
    sizes[name] = local->size;
    if (known_.count(name) && known_[name] == local->signature()) continue;
    const auto before = sizes_.find(name);
    if (before != sizes_.end() && before->second == local->size && fileNow - local->written >= kSettle)
      ready.emplace_back(name, *local);
  }
  sizes_ = std::move(sizes);
  return synced_ ? ready : decltype(ready){};
}

void SharedMirror::scanOnce(fs::file_time_type fileNow) {
  (void)ensureDir(folder_);
  for (const auto& [name, local] : stableChanged(fileNow)) uploadOne(name, local);
}

void SharedMirror::uploadOne(const std::string& name, const Local& local) {
  if (std::string error = hooks_.upload(folder_ / pathFromUtf8(name), name); !error.empty()) {
    logging::logf("pasta compartilhada: envio de %s falhou: %s", logName(name).c_str(), error.c_str());
    return;
  }
  std::lock_guard lock(mu_);
  known_[name] = local.signature();  // as it was when sent; a later change is sent again
  uploaded_[name] = hooks_.now();
  logging::logf("pasta compartilhada: enviado %s", logName(name).c_str());
}

void SharedMirror::reconcile(const std::string& text) {
  auto list = json::parse(text);
  if (!list || !list->is_object()) return;
  std::map<std::string, std::int64_t> hub;
  for (const auto& [name, size] : list->items())
    if (size.is_number_integer()) hub[name] = size.get<std::int64_t>();
  (void)ensureDir(folder_);
  const auto now = hooks_.now();
  std::vector<std::string> wanted;
  {
    std::lock_guard lock(mu_);
    for (const auto& [name, size] : hub) {
      const std::string safe = safeFileName(name);
      if (proto::isSkippedSharedName(safe)) continue;
      auto local = stateOf(folder_ / pathFromUtf8(safe));
      if (local && static_cast<std::int64_t>(local->size) == size) {
        known_.try_emplace(name, local->signature());
        seen_[name] = now;
      } else if (!local || (known_.count(name) && known_[name] == local->signature())) {
        wanted.push_back(name);  // missing here, or our unchanged copy of an older version
      }  // else the student changed it: the watcher uploads it
    }
    dropRemoved(hub, now);
    synced_ = true;
  }
  if (!wanted.empty()) hooks_.want(wanted);
}

void SharedMirror::dropRemoved(const std::map<std::string, std::int64_t>& hub, Steady::time_point now) {
  for (auto it = seen_.begin(); it != seen_.end();) {
    const std::string name = it->first;
    if (hub.count(name) || now - it->second <= kRemovalGrace) {
      ++it;
      continue;
    }
    const fs::path file = folder_ / pathFromUtf8(safeFileName(name));
    auto local = stateOf(file);
    std::error_code ignored;
    if (local && known_.count(name) && known_[name] == local->signature()) {
      fs::remove(file, ignored);
      logging::logf("pasta compartilhada: %s removido (o professor apagou)", logName(name).c_str());
    }  // a copy the student changed since stays, and is uploaded as new
    known_.erase(name);
    uploaded_.erase(name);
    it = seen_.erase(it);
  }
  // Sent by this notebook but never listed by the console: it did not keep it, so send it again.
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (!hub.count(it->first) && !seen_.count(it->first) && now - it->second > kRemovalGrace) {
      known_.erase(it->first);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

void SharedMirror::received(const fs::path& file) {
  const std::string name = utf8Of(file.filename());
  auto local = stateOf(file);
  std::lock_guard lock(mu_);
  if (local) known_[name] = local->signature();
  seen_[name] = hooks_.now();  // it came from the console, which has it
  logging::logf("pasta compartilhada: recebido %s", logName(name).c_str());
}

bool SharedMirror::mayReplace(const fs::path& existing) {
  auto local = stateOf(existing);
  std::lock_guard lock(mu_);
  const auto known = known_.find(utf8Of(existing.filename()));
  return !local || (known != known_.end() && known->second == local->signature());
}

void SharedMirror::clear() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && !proto::isSkippedSharedName(utf8Of(it->path().filename())))
      fs::remove(it->path(), ignored);
  }
  std::lock_guard lock(mu_);
  known_.clear();
  seen_.clear();
  uploaded_.clear();
  logging::logf("pasta compartilhada: limpa pelo professor");
}

}  // namespace tavelo::agente::features::shared_folder
