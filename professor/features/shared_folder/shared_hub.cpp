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

proto::Msg shareListMsg(std::string text) {
  proto::Msg m;
  m.T = "cmd";
  m.C = "sharelist";
  m.Text = std::move(text);
  return m;
}

// The file's bytes when it takes part, else nothing; checked before reading.
std::shared_ptr<const std::string> readShared(const fs::path& file) {
  if (!sharedFileState(file)) return nullptr;
  auto bytes = readFile(file, static_cast<std::size_t>(kSharedFileMax));
  return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
}

}  // namespace

struct SharedHub::WantedRun {
  AgentPtr agent;
  std::deque<std::string> names;
};

SharedHub::SharedHub(fs::path folder, Registry& registry, Poster post)
    : folder_(std::move(folder)), registry_(registry), post_(std::move(post)) {}

SharedHub::~SharedHub() {
  if (thread_.joinable()) {
    thread_.request_stop();
    wake_.notify_all();
  }
}

void SharedHub::start() {
  if (auto ec = ensureDir(folder_)) logging::logf("pasta compartilhada: %s", ec.message().c_str());
  {
    std::lock_guard lock(mu_);
    for (const auto& [name, file] : scanSharedFolder(folder_)) known_[name] = file.signature();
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
    if (agent->with([](AgentState& s) { return s.conn != nullptr; })) out.push_back(agent);
  return out;
}

void SharedHub::listTo(const std::vector<AgentPtr>& agents) {
  if (agents.empty()) return;
  const proto::Msg msg = shareListMsg(shareListText(scanSharedFolder(folder_)));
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
  }
  for (const std::string& name : changed) {
    logging::logf("pasta compartilhada: distribuindo %s", escapeForLog(name).c_str());
    broadcast(name, "");
  }
}

void SharedHub::broadcast(const std::string& name, const std::string& exceptId) {
  auto bytes = readShared(folder_ / pathFromUtf8(name));
  if (!bytes) return;
  for (const AgentPtr& agent : connected()) {
    if (agent->id() == exceptId) continue;
    auto logFailure = [name](std::error_code ec) {
      if (ec) logging::logf("pasta compartilhada: envio de %s falhou: %s", escapeForLog(name).c_str(), ec.message().c_str());
    };
    if (auto ec = agent->sendFile(sharedTransferName(name), bytes, logFailure)) logFailure(ec);
  }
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
    auto bytes = readShared(folder_ / pathFromUtf8(name));
    if (!bytes) {
      logging::logf("pasta compartilhada: %s pedido mas ausente ou grande demais", escapeForLog(name).c_str());
      continue;
    }
    // The next file is read only once this one has gone out: one file per notebook in memory.
    auto next = [this, run](std::error_code ec) {
      if (ec) run->names.clear();
      post_([this, run] { sendNextWanted(run); });
    };
    if (!run->agent->sendFile(sharedTransferName(name), bytes, next)) return;  // goes on when written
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
  logging::logf("pasta compartilhada: limpa");
}

std::optional<fs::path> SharedHub::uploadFolder(std::string_view name) const {
  if (isSkippedSharedName(name)) return std::nullopt;
  return folder_;
}

void SharedHub::received(const fs::path& file, const std::string& fromId) {
  const std::string name = utf8Of(file.filename());
  if (auto state = sharedFileState(file)) {
    std::lock_guard lock(mu_);
    known_[name] = state->signature();
  }
  logging::logf("pasta compartilhada: recebido de aluno: %s", escapeForLog(name).c_str());
  post_([this, name, fromId] { broadcast(name, fromId); });
}

}  // namespace tavelo::professor
