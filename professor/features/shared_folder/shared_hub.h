#pragma once
// The console as the shared folder's hub: it watches its folder and sends new or changed files to
// every connected notebook, tells each notebook what the folder holds (4 s and 29 s after it
// connects, then every 15 s to all), answers a notebook's requests one file at a time, and takes
// the files students add, which then go on to the other notebooks. A file the teacher put in the
// folder is never replaced by a student's: the student's version lands beside it as
// "name (notebook).ext". A student's file is replaced only by an upload made from its current
// version, so no notebook puts an older copy back. Files go out read from disk a chunk at a time.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "professor/features/files/deliveries.h"
#include "professor/features/shared_folder/contributed_files.h"
#include "professor/features/shared_folder/hub_files.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kShareWantCap = 65536;
inline constexpr std::size_t kShareWantNamesMax = 1000;

class SharedHub {
 public:
  using Steady = std::chrono::steady_clock;

  // `store` keeps which files students contributed.
  SharedHub(std::filesystem::path folder, std::filesystem::path store, Registry& registry, Poster post);
  ~SharedHub();

  // Creates the folder, takes its files as known and starts watching.
  void start();
  const std::filesystem::path& folder() const { return folder_; }

  void onConnected(const AgentPtr& agent);
  // A notebook's "sharewant": the files go to it one after another; a request while an earlier
  // one is still being answered is dropped (the notebook asks again after the next list).
  void onWanted(const AgentPtr& agent, const std::string& text);
  // Deletes the folder's taking-part files.
  void clear();
  // Moves a student's whole file in: over the same name, or beside it (see above).
  std::optional<std::filesystem::path> place(const std::filesystem::path& part, const SharedUpload& upload,
                                             std::error_code& ec);
  // A student's file arrived: known from now on, and sent on to every other notebook. Its version.
  std::string received(const std::filesystem::path& file, const SharedUpload& upload);

 private:
  struct WantedRun;
  void run(std::stop_token stop);
  void tick(Steady::time_point now);
  void watchOnce();
  void listTo(const std::vector<AgentPtr>& agents);
  void broadcast(const std::string& name, const std::string& exceptId);
  // Sends one file of the folder; false when it was not queued.
  bool sendOne(const AgentPtr& agent, const std::string& name, std::function<void(std::error_code)> onFinished);
  std::optional<std::filesystem::path> placeLocked(const std::filesystem::path& part, const SharedUpload& upload,
                                                   std::error_code& ec);
  void sendNextWanted(const std::shared_ptr<WantedRun>& run);
  std::vector<AgentPtr> connected() const;

  const std::filesystem::path folder_;
  Registry& registry_;
  const Poster post_;

  std::mutex mu_;  // the hub lock
  std::map<std::string, std::string> known_;     // name -> signature last distributed or received
  std::map<std::string, std::string> previous_;  // the watcher's last scan
  std::vector<std::pair<Steady::time_point, std::weak_ptr<Agent>>> dueLists_;
  std::map<std::string, bool> answering_;  // notebook id -> a "sharewant" is being answered
  ContributedFiles contributed_;

  std::mutex sleepMu_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

}  // namespace tavelo::professor
