#pragma once
// The console as the shared folder's hub: it watches its folder and sends new or changed files to
// every connected notebook, tells each notebook what the folder holds (4 s and 29 s after it
// connects, then every 15 s to all), answers a notebook's requests one file at a time, and takes
// the files students add, which then go on to the other notebooks.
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

#include "professor/features/shared_folder/hub_files.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kShareWantCap = 65536;
inline constexpr std::size_t kShareWantNamesMax = 1000;

class SharedHub {
 public:
  using Steady = std::chrono::steady_clock;

  SharedHub(std::filesystem::path folder, Registry& registry, Poster post);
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
  // Where a student's file of that name is received; nothing for a skipped name.
  std::optional<std::filesystem::path> uploadFolder(std::string_view name) const;
  // A student's file arrived: known from now on, and sent on to every other notebook.
  void received(const std::filesystem::path& file, const std::string& fromId);

 private:
  struct WantedRun;
  void run(std::stop_token stop);
  void tick(Steady::time_point now);
  void watchOnce();
  void listTo(const std::vector<AgentPtr>& agents);
  void broadcast(const std::string& name, const std::string& exceptId);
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

  std::mutex sleepMu_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

}  // namespace tavelo::professor
