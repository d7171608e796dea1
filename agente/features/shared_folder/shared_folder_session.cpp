#include <stop_token>

#include "agente/features/files/user_folders.h"
#include "agente/features/shared_folder/shared_folder.h"
#include "agente/features/shared_folder/shared_mirror.h"
#include "agente/platform/clock.h"
#include "agente/platform/compat_names.h"
#include "agente/platform/host.h"
#include "base/json.h"
#include "proto/files.h"

namespace tavelo::agente::features::shared_folder {

namespace {

proto::Msg shareWant(const std::vector<std::string>& names) {
  std::string text = "[";
  for (const std::string& name : names) {
    if (text.size() > 1) text += ',';
    json::appendQuoted(text, name);
  }
  proto::Msg m;
  m.T = "sharewant";
  m.Text = text + "]";
  return m;
}

// In the user's application data (beside the desktop folder when the system names none), never
// inside the shared folder, where a clear or a sync could touch it.
std::filesystem::path mirrorStateFile(IHost& host) {
  constexpr const char* kStateName = "pasta-compartilhada.json";
  if (auto appData = host.knownFolder(KnownFolder::roamingAppData)) return *appData / compat::kDataFolder / kStateName;
  return files::sharedFolder(host).parent_path() / (std::string(".") + compat::kDataFolder + "-" + kStateName);
}

// The files whose names begin with "share/".
void registerReceiving(IncomingFiles& incoming, const std::shared_ptr<SharedMirror>& mirror) {
  incoming.addDestination(
      std::string(proto::kSharePrefix),
      std::make_shared<FileReceiver>(
          mirror->folder(),
          ReceiveNotices{.received = [mirror](const std::string& name) { mirror->received(mirror->folder() / name); },
                         .mayReplace = [mirror](const std::filesystem::path& existing) { return mirror->mayReplace(existing); },
                         .dropWhenNotReplaced = true}));
}

}  // namespace

void registerSession(SessionContext& context, std::shared_ptr<files::UploadSender> uploads) {
  Helper& helper = context.helper;
  IClock& clock = helper.platform().clock;
  auto mirror = std::make_shared<SharedMirror>(
      files::sharedFolder(helper.platform().host), mirrorStateFile(helper.platform().host),
      SharedMirror::Hooks{
          .upload = [uploads](const std::filesystem::path& file, const std::string& name, const std::string& base) {
            return uploads->send(file, std::string(proto::kSharePrefix) + name, base);
          },
          .want = [&helper](const std::vector<std::string>& names) { (void)helper.sendJSON(shareWant(names)); },
          .now = [&clock] { return clock.steadyNow(); }});
  registerReceiving(context.incomingFiles, mirror);
  // Reconciling and clearing touch many files: off the channel reader.
  helper.onCommand("sharelist", [&tasks = context.tasks, mirror](const proto::Msg& m) {
    tasks.start([mirror, sizes = m.Text, versions = m.M](std::stop_token) { mirror->reconcile(sizes, versions); });
  });
  helper.onCommand("shareclear", [&tasks = context.tasks, mirror](const proto::Msg&) {
    tasks.start([mirror](std::stop_token) { mirror->clear(); });
  });
  helper.onStarted([&tasks = context.tasks, &helper, mirror, uploads] {
    tasks.start([&helper, mirror, uploads](std::stop_token stop) {
      std::stop_callback ending(stop, [uploads] { uploads->stop(); });
      while (helper.platform().clock.sleepOrStop(stop, kMirrorScanEvery))
        if (helper.serviceConnected()) mirror->scanOnce(std::filesystem::file_time_type::clock::now());
    });
  });
}

}  // namespace tavelo::agente::features::shared_folder
