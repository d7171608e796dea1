#include "agente/features/shared_folder/shared_mirror.h"

#include <optional>

#include "agente/features/files/outbox.h"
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
constexpr auto kHoldAfterFailedRename = std::chrono::seconds(300);

std::string logName(const std::string& name) { return escapeForLog(name); }

std::map<std::string, std::string> versionsOf(const std::string& text) {
  std::map<std::string, std::string> versions;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return versions;
  for (const auto& [name, version] : doc->items())
    if (version.is_string()) versions[name] = version.get<std::string>();
  return versions;
}

}  // namespace

SharedMirror::SharedMirror(fs::path folder, fs::path stateFile, Hooks hooks)
    : folder_(std::move(folder)), state_(std::move(stateFile)), hooks_(std::move(hooks)) {
  synced_ = state_.load();
  // Known from an earlier run: a file the teacher removed meanwhile goes after the usual grace.
  const auto now = hooks_.now();
  for (const auto& entry : synced_) seen_[entry.first] = now;
}

std::optional<SharedMirror::Local> SharedMirror::stateOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return std::nullopt;
  Local local{fs::file_size(file, ec), {}};
  if (!ec) local.written = fs::last_write_time(file, ec);
  if (ec || local.size == 0 || local.size > static_cast<std::uintmax_t>(proto::kSharedFileMax)) return std::nullopt;
  return local;
}

bool SharedMirror::sameCopy(const SyncedFile& record, const Local& local) {
  return record.size == local.size && record.written == local.written.time_since_epoch().count();
}

SyncedFile SharedMirror::recordOf(const Local& local, std::string hash, std::string hubVersion) {
  return SyncedFile{local.size, local.written.time_since_epoch().count(), std::move(hash), std::move(hubVersion)};
}

std::optional<SyncedFile> SharedMirror::recordOf(const std::string& name) {
  std::lock_guard lock(mu_);
  const auto it = synced_.find(name);
  return it == synced_.end() ? std::nullopt : std::optional(it->second);
}

bool SharedMirror::unchanged(const fs::path& file, const Local& local, SyncedFile& record) const {
  if (sameCopy(record, local)) return true;
  if (record.size != local.size || record.hash.empty() || contentHash(file) != record.hash) return false;
  record.written = local.written.time_since_epoch().count();
  return true;
}

std::vector<std::pair<std::string, SharedMirror::Local>> SharedMirror::stableChanged(fs::file_time_type fileNow) {
  std::vector<std::pair<std::string, Local>> ready;
  std::map<std::string, std::uintmax_t> sizes;
  std::error_code ec;
  const auto now = hooks_.now();
  std::lock_guard lock(mu_);
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = utf8Of(it->path().filename());
    if (proto::isSkippedSharedName(name)) continue;
    auto local = stateOf(it->path());
    if (!local) continue;
    sizes[name] = local->size;
    if (auto known = synced_.find(name); known != synced_.end() && sameCopy(known->second, *local)) continue;
    if (auto held = holdUntil_.find(name); held != holdUntil_.end() && now < held->second) continue;
    const auto before = sizes_.find(name);
    if (before != sizes_.end() && before->second == local->size && fileNow - local->written >= kSettle)
      ready.emplace_back(name, *local);
  }
  sizes_ = std::move(sizes);
  return listSeen_ ? ready : decltype(ready){};
}

void SharedMirror::scanOnce(fs::file_time_type fileNow) {
  (void)ensureDir(folder_);
  for (const auto& [name, local] : stableChanged(fileNow)) uploadOne(name, local);
}

void SharedMirror::uploadOne(const std::string& name, const Local& local) {
  const fs::path file = folder_ / pathFromUtf8(name);
  auto record = recordOf(name);
  if (record && unchanged(file, local, *record)) {  // only touched: nothing to send
    std::lock_guard lock(mu_);
    synced_[name] = *record;
    saveLocked();
    return;
  }
  const std::string hash = contentHash(file).value_or("");
  const files::UploadResult result = hooks_.upload(file, name, record ? record->hubVersion : "");
  if (!result.ok) {
    logging::logf("pasta compartilhada: envio de %s falhou: %s", logName(name).c_str(), result.error.c_str());
    if (auto wait = files::retryAfter(result.why); !wait || wait->count() > 0) {
      std::lock_guard lock(mu_);
      holdUntil_[name] = hooks_.now() + (wait ? *wait : std::chrono::hours(24));
    }
    return;
  }
  storeUploaded(name, local, hash, result);
}

void SharedMirror::storeUploaded(const std::string& name, const Local& local, const std::string& hash,
                                 const files::UploadResult& result) {
  const std::string stored = result.stored.empty() ? name : result.stored;
  if (stored != name) {
    // The console kept its own file under this name: the student's copy takes the name it got there.
    if (auto ec = moveNoReplace(folder_ / pathFromUtf8(name), folder_ / pathFromUtf8(stored))) {
      logging::logf("pasta compartilhada: nao consegui renomear %s para %s: %s", logName(name).c_str(),
                    logName(stored).c_str(), ec.message().c_str());
      std::lock_guard lock(mu_);
      holdUntil_[name] = hooks_.now() + kHoldAfterFailedRename;
      return;
    }
    logging::logf("pasta compartilhada: %s guardado pelo professor como %s", logName(name).c_str(), logName(stored).c_str());
  }
  std::lock_guard lock(mu_);
  if (stored != name) synced_.erase(name);  // the console's own file comes with the next list
  synced_[stored] = recordOf(local, hash, result.version);
  uploaded_[stored] = hooks_.now();
  holdUntil_.erase(name);
  saveLocked();
  logging::logf("pasta compartilhada: enviado %s", logName(stored).c_str());
}

SharedMirror::Decision SharedMirror::decide(const std::string& name, std::int64_t hubSize, const std::string& hubVersion,
                                            std::optional<SyncedFile> record) {
  const fs::path file = folder_ / pathFromUtf8(safeFileName(name));
  const auto local = stateOf(file);
  const bool sameSize = local && static_cast<std::int64_t>(local->size) == hubSize;
  if (!local) return {Decision::fetch};
  if (!record) {
    if (!sameSize) return {Decision::keepBoth};  // never synced: whose is newer is unknown
    return {Decision::inSync, recordOf(*local, contentHash(file).value_or(""), hubVersion)};
  }
  const bool hubChanged = !hubVersion.empty() && !record->hubVersion.empty()
                              ? hubVersion != record->hubVersion
                              : hubSize != static_cast<std::int64_t>(record->size);
  if (!unchanged(file, *local, *record)) return {Decision::leave};  // the watcher uploads it
  if (hubChanged) return {Decision::fetch};
  if (record->hubVersion.empty()) record->hubVersion = hubVersion;
  return {Decision::inSync, record};
}

void SharedMirror::keepBoth(const std::string& name) {
  constexpr int kNumbersTried = 1000;
  const std::string safe = safeFileName(name);
  const fs::path file = folder_ / pathFromUtf8(safe);
  for (int n = 2; n < kNumbersTried; ++n) {
    const std::string numbered = numberedName(safe, n);
    const std::error_code ec = moveNoReplace(file, folder_ / pathFromUtf8(numbered));
    if (ec == std::errc::file_exists) continue;
    if (!ec)
      logging::logf("pasta compartilhada: %s difere da copia do professor; a local ficou como %s", logName(name).c_str(),
                    logName(numbered).c_str());
    return;
  }
}

void SharedMirror::reconcile(const std::string& sizes, const std::string& versionsText) {
  auto list = json::parse(sizes);
  if (!list || !list->is_object()) return;
  std::map<std::string, std::int64_t> hub;
  for (const auto& [name, size] : list->items())
    if (size.is_number_integer()) hub[name] = size.get<std::int64_t>();
  const auto versions = versionsOf(versionsText);
  (void)ensureDir(folder_);
  std::vector<std::string> wanted, conflicting;
  std::map<std::string, SyncedFile> inSync;
  for (const auto& [name, size] : hub) {  // files are read here, off the lock
    if (proto::isSkippedSharedName(safeFileName(name))) continue;
    const auto version = versions.find(name);
    Decision d = decide(name, size, version == versions.end() ? "" : version->second, recordOf(name));
    if (d.kind == Decision::inSync) inSync[name] = *d.record;
    if (d.kind == Decision::keepBoth) conflicting.push_back(name);
    if (d.kind == Decision::fetch || d.kind == Decision::keepBoth) wanted.push_back(name);
  }
  for (const std::string& name : conflicting) keepBoth(name);
  const auto now = hooks_.now();
  {
    std::lock_guard lock(mu_);
    for (auto& [name, record] : inSync) {
      synced_[name] = record;
      seen_[name] = now;
    }
    dropRemoved(hub, now);
    listSeen_ = true;
    saveLocked();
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
    if (local && synced_.count(name) && sameCopy(synced_[name], *local)) {
      fs::remove(file, ignored);
      logging::logf("pasta compartilhada: %s removido (o professor apagou)", logName(name).c_str());
    }  // a copy the student changed since stays, and is uploaded as new
    synced_.erase(name);
    uploaded_.erase(name);
    it = seen_.erase(it);
  }
  // Sent by this notebook but never listed by the console: it did not keep it, so send it again.
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (!hub.count(it->first) && !seen_.count(it->first) && now - it->second > kRemovalGrace) {
      synced_.erase(it->first);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

void SharedMirror::received(const fs::path& file) {
  const std::string name = utf8Of(file.filename());
  auto local = stateOf(file);
  const std::string hash = local ? contentHash(file).value_or("") : "";
  std::lock_guard lock(mu_);
  if (local) synced_[name] = recordOf(*local, hash, "");  // the version comes with the next list
  seen_[name] = hooks_.now();  // it came from the console, which has it
  saveLocked();
  logging::logf("pasta compartilhada: recebido %s", logName(name).c_str());
}

bool SharedMirror::mayReplace(const fs::path& existing) {
  auto local = stateOf(existing);
  std::lock_guard lock(mu_);
  const auto known = synced_.find(utf8Of(existing.filename()));
  return !local || (known != synced_.end() && sameCopy(known->second, *local));
}

void SharedMirror::clear() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && !proto::isSkippedSharedName(utf8Of(it->path().filename())))
      fs::remove(it->path(), ignored);
  }
  std::lock_guard lock(mu_);
  synced_.clear();
  seen_.clear();
  uploaded_.clear();
  holdUntil_.clear();
  saveLocked();
  logging::logf("pasta compartilhada: limpa pelo professor");
}

}  // namespace tavelo::agente::features::shared_folder
