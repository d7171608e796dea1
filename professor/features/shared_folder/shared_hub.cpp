#include "professor/features/shared_folder/shared_hub.h"

#include <deque>

#include "base/file_names.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/utf8.h"
#include "proto/files.h"
#include "proto/msg.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

constexpr auto kTick = std::chrono::seconds(1);
constexpr auto kWatchEvery = std::chrono::seconds(3);
constexpr auto kListEvery = std::chrono::seconds(15);
constexpr auto kFirstList = std::chrono::seconds(4), kSecondList = std::chrono::seconds(29);
constexpr auto kSettle = std::chrono::seconds(2);

std::string sharedTransferName(const std::string& name) { return std::string(proto::kSharePrefix) + name; }

proto::Msg shareListMsg(const std::map<std::string, HubFile>& files) {
  proto::Msg m;
  m.T = "cmd";
  m.C = "sharelist";
  m.Text = shareListText(files);
  m.M = shareVersionsText(files);
  return m;
}

// "name (notebook).ext": the last extension kept last, as numbered names do.
std::string besideName(const std::string& name, const std::string& notebook) {
  constexpr std::size_t kTagCap = 64;
  const std::string tag = safeFileName(cutUtf8(notebook, kTagCap), "notebook");
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + " (" + tag + ")";
  return name.substr(0, dot) + " (" + tag + ")" + name.substr(dot);
}

bool somethingAt(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

std::optional<fs::path> replaceWith(const fs::path& part, const fs::path& target, std::error_code& ec) {
  fs::rename(part, target, ec);
  return ec ? std::nullopt : std::optional(target);
}

}  // namespace

struct SharedHub::WantedRun {
  AgentPtr agent;
  std::deque<std::string> names;
};

SharedHub::SharedHub(fs::path folder, fs::path store, Registry& registry, Poster post)
    : folder_(std::move(folder)), registry_(registry), post_(std::move(post)), contributed_(std::move(store)) {}

SharedHub::~SharedHub() {
  if (thread_.joinable()) {
    thread_.request_stop();
    wake_.notify_all();
  }
}

void SharedHub::start() {
  if (auto ec = ensureDir(folder_)) logging::logf("pasta compartilhada: %s", ec.message().c_str());
  removeStaleUploads(folder_);  // students' files a crash cut short
  {
    std::lock_guard lock(mu_);
    const auto scan = scanSharedFolder(folder_);
    for (const auto& [name, file] : scan) known_[name] = file.signature();
    contributed_.load();
    contributed_.keepOnly(scan);
  }
  logging::logf("Pasta compartilhada: %s", escapeForLog(utf8Of(folder_)).c_str());
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void SharedHub::run(std::stop_token stop) {
  auto nextWatch = Steady::now() + kWatchEvery, nextList = Steady::now() + kListEvery;
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(sleepMu_);
      wake_.wait_for(lock, stop, kTick, [] { return false; });
    }
    if (stop.stop_requested()) return;
    const auto now = Steady::now();
    tick(now);
    if (now >= nextWatch) {
      watchOnce();
      nextWatch = now + kWatchEvery;
    }
    if (now >= nextList) {
      listTo(connected());
      nextList = now + kListEvery;
    }
  }
}

void SharedHub::tick(Steady::time_point now) {
  std::vector<AgentPtr> due;
  {
    std::lock_guard lock(mu_);
    std::erase_if(dueLists_, [&](const auto& entry) {
      if (entry.first > now) return false;
      if (auto agent = entry.second.lock()) due.push_back(agent);
      return true;
    });
  }
  listTo(due);
}

void SharedHub::onConnected(const AgentPtr& agent) {
  std::lock_guard lock(mu_);
  const auto now = Steady::now();
  dueLists_.emplace_back(now + kFirstList, agent);
  dueLists_.emplace_back(now + kSecondList, agent);
}

std::vector<AgentPtr> SharedHub::connected() const {
  std::vector<AgentPtr> out;
  for (const AgentPtr& agent : registry_.all())
    if (agent->with([](const AgentState& s) { return s.conn != nullptr; })) out.push_back(agent);
  return out;
}

void SharedHub::listTo(const std::vector<AgentPtr>& agents) {
  if (agents.empty()) return;
  const proto::Msg msg = shareListMsg(scanSharedFolder(folder_));
  for (const AgentPtr& agent : agents) (void)agent->send(msg);
}

void SharedHub::watchOnce() {
  auto scan = scanSharedFolder(folder_);
  const auto settledBefore = std::chrono::file_clock::to_sys(fs::file_time_type::clock::now() - kSettle);
  const auto settledNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(settledBefore.time_since_epoch()).count();
  std::vector<std::string> changed;
  {
    std::lock_guard lock(mu_);
    for (const auto& [name, file] : scan) {
      const std::string sig = file.signature();
      const auto known = known_.find(name);
      if (known != known_.end() && known->second == sig) continue;
      const auto before = previous_.find(name);
      if (before == previous_.end() || before->second != sig || file.modNanos > settledNanos) continue;
      known_[name] = sig;
      changed.push_back(name);
    }
    previous_.clear();
    for (const auto& [name, file] : scan) previous_[name] = file.signature();
    contributed_.keepOnly(scan);
  }
  for (const std::string& name : changed) {
    logging::logf("pasta compartilhada: distribuindo %s", escapeForLog(name).c_str());
    broadcast(name, "");
  }
}

bool SharedHub::sendOne(const AgentPtr& agent, const std::string& name, std::function<void(std::error_code)> onFinished) {
  auto source = std::make_unique<DiskSource>(folder_ / pathFromUtf8(name), kSharedFileMax);
  return !agent->sendFile(sharedTransferName(name), std::move(source), std::move(onFinished));
}

void SharedHub::broadcast(const std::string& name, const std::string& exceptId) {
  if (!sharedFileState(folder_ / pathFromUtf8(name))) return;
  auto logFailure = [name](std::error_code ec) {
    if (ec) logging::logf("pasta compartilhada: envio de %s falhou: %s", escapeForLog(name).c_str(), ec.message().c_str());
  };
  for (const AgentPtr& agent : connected())
    if (agent->id() != exceptId && !sendOne(agent, name, logFailure)) logFailure(SendError::busy);
}

void SharedHub::onWanted(const AgentPtr& agent, const std::string& text) {
  auto list = json::parse(text);
  if (!list || !list->is_array()) return;
  auto run = std::make_shared<WantedRun>();
  run->agent = agent;
  for (const auto& entry : *list) {
    if (!entry.is_string() || run->names.size() >= kShareWantNamesMax) continue;
    const std::string name = lastPathElement(entry.get<std::string>());
    if (!isSkippedSharedName(name)) run->names.push_back(name);
  }
  {
    std::lock_guard lock(mu_);
    if (std::exchange(answering_[agent->id()], true)) return;  // single flight per notebook
  }
  sendNextWanted(run);
}

void SharedHub::sendNextWanted(const std::shared_ptr<WantedRun>& run) {
  while (!run->names.empty()) {
    const std::string name = run->names.front();
    run->names.pop_front();
    if (!sharedFileState(folder_ / pathFromUtf8(name))) {
      logging::logf("pasta compartilhada: %s pedido mas ausente ou grande demais", escapeForLog(name).c_str());
      continue;
    }
    // The next file starts only once this one has gone out: one transfer per request.
    auto next = [this, run](std::error_code ec) {
      if (ec) run->names.clear();
      post_([this, run] { sendNextWanted(run); });
    };
    if (sendOne(run->agent, name, next)) return;  // goes on when written
    break;  // the notebook is gone or its queue is full: it asks again after the next list
  }
  std::lock_guard lock(mu_);
  answering_.erase(run->agent->id());
}

void SharedHub::clear() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && !isSkippedSharedName(utf8Of(it->path().filename()))) fs::remove(it->path(), ignored);
  }
  std::lock_guard lock(mu_);
  known_.clear();
  contributed_.clear();
  logging::logf("pasta compartilhada: limpa");
}

std::optional<fs::path> SharedHub::place(const fs::path& part, const SharedUpload& upload, std::error_code& ec) {
  std::lock_guard lock(mu_);
  return placeLocked(part, upload, ec);
}

std::optional<fs::path> SharedHub::placeLocked(const fs::path& part, const SharedUpload& upload, std::error_code& ec) {
  const fs::path target = folder_ / pathFromUtf8(upload.name);
  if (!somethingAt(target)) {
    ec = moveNoReplace(part, target);
    if (!ec) return target;
    if (ec != std::errc::file_exists) return std::nullopt;
  }
  const auto current = sharedFileState(target);
  const std::string version = current ? current->signature() : "";
  if (current && contributed_.isStudents(upload.name, version) && upload.base == version)
    return replaceWith(part, target, ec);  // a newer version of a student's file
  const std::string beside = besideName(upload.name, upload.fromName);
  const fs::path besidePath = folder_ / pathFromUtf8(beside);
  const auto own = sharedFileState(besidePath);
  if (own && contributed_.isStudents(beside, own->signature(), upload.fromId)) return replaceWith(part, besidePath, ec);
  logging::logf("pasta compartilhada: %s mantido; a versao de %s fica ao lado", escapeForLog(upload.name).c_str(),
                escapeForLog(upload.fromName).c_str());
  return moveToFreeName(part, folder_, beside, ec);
}

std::string SharedHub::received(const fs::path& file, const SharedUpload& upload) {
  const std::string name = utf8Of(file.filename());
  std::string version;
  if (auto state = sharedFileState(file)) {
    version = state->signature();
    std::lock_guard lock(mu_);
    known_[name] = version;
    contributed_.note(name, version, upload.fromId);
  }
  logging::logf("pasta compartilhada: recebido de aluno: %s (de %s)", escapeForLog(name).c_str(),
                escapeForLog(upload.fromName).c_str());
  post_([this, name, fromId = upload.fromId] { broadcast(name, fromId); });
  return version;
}

}  // namespace tavelo::professor
