#pragma once
// The notebook's copy of the class's shared folder ("pasta compartilhada" on the desktop). Files
// the student adds or changes are uploaded; the console's list ("sharelist") says what to fetch
// ("sharewant") and what the teacher removed. A student's file is never deleted or overwritten
// before the console has stored it: a file counts as known to the console only once its list
// names it, and a file the console lost is uploaded again rather than deleted.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::agente::features::shared_folder {

inline constexpr std::chrono::seconds kMirrorScanEvery{4};
inline constexpr std::chrono::seconds kRemovalGrace{120};

class SharedMirror {
 public:
  using Steady = std::chrono::steady_clock;
  struct Hooks {
    // Uploads the file under "share/" + name; "" when the console has it, else why not.
    std::function<std::string(const std::filesystem::path& file, const std::string& name)> upload;
    std::function<void(const std::vector<std::string>& names)> want;
    std::function<Steady::time_point()> now;
  };

  SharedMirror(std::filesystem::path folder, Hooks hooks);

  const std::filesystem::path& folder() const { return folder_; }
  // One scan of the watcher: nothing is sent before the first list arrived.
  void scanOnce(std::filesystem::file_time_type fileNow);
  // A "sharelist" text; ignored when it is not a JSON object of sizes.
  void reconcile(const std::string& text);
  // A file from the console was stored at `file`.
  void received(const std::filesystem::path& file);
  // Whether a file from the console may replace `existing`: only the unchanged synced copy.
  bool mayReplace(const std::filesystem::path& existing);
  // "shareclear": the folder's files are deleted and the records forgotten.
  void clear();

 private:
  struct Local {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string signature() const;
  };
  static std::optional<Local> stateOf(const std::filesystem::path& file);
  std::vector<std::pair<std::string, Local>> stableChanged(std::filesystem::file_time_type fileNow);
  void uploadOne(const std::string& name, const Local& local);
  void dropRemoved(const std::map<std::string, std::int64_t>& hub, Steady::time_point now);

  const std::filesystem::path folder_;
  const Hooks hooks_;
  std::mutex mu_;  // guards everything below
  std::map<std::string, std::string> known_;             // name -> signature when last equal on both sides
  std::map<std::string, Steady::time_point> seen_;       // name -> when the console's list last named it
  std::map<std::string, Steady::time_point> uploaded_;   // name -> when this notebook last uploaded it
  std::map<std::string, std::uintmax_t> sizes_;          // the watcher's last scan
  bool synced_ = false;
};

}  // namespace tavelo::agente::features::shared_folder
