#pragma once
// The notebook's copy of the class's shared folder ("pasta compartilhada" on the desktop). Files
// the student adds or changes are uploaded; the console's list ("sharelist", with each file's
// size and version) says what to fetch ("sharewant") and what the teacher removed. What the mirror
// knew at each file's last sync is kept across helper restarts, and decides:
// - local copy unchanged, console's version changed: fetch the console's;
// - local copy changed: upload it, naming the console's version it came from, so the console
//   keeps both when its own changed meanwhile (the student's lands beside it, and the local copy
//   takes the name the console gave it);
// - a local copy never synced whose size differs from the console's: keep both (the local one
//   moves to a numbered name) and fetch the console's.
// A student's file is never deleted or overwritten before the console has stored it: a file
// counts as known to the console only once its list names it, and a file the console lost is
// uploaded again rather than deleted.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "agente/features/files/upload_sender.h"
#include "agente/features/shared_folder/mirror_state.h"

namespace tavelo::agente::features::shared_folder {

inline constexpr std::chrono::seconds kMirrorScanEvery{4};
inline constexpr std::chrono::seconds kRemovalGrace{120};

class SharedMirror {
 public:
  using Steady = std::chrono::steady_clock;
  struct Hooks {
    // Uploads the file under "share/" + name, made from the console's version `base` ("" for a
    // file the console never had).
    std::function<files::UploadResult(const std::filesystem::path& file, const std::string& name, const std::string& base)>
        upload;
    std::function<void(const std::vector<std::string>& names)> want;
    std::function<Steady::time_point()> now;
  };

  // `stateFile` keeps what the mirror knows between runs.
  SharedMirror(std::filesystem::path folder, std::filesystem::path stateFile, Hooks hooks);
  const std::filesystem::path& folder() const { return folder_; }

  // One scan of the watcher: nothing is sent before the first list arrived.
  void scanOnce(std::filesystem::file_time_type fileNow);
  // A "sharelist": `sizes` a JSON object of sizes (ignored when it is not one), `versions` the
  // console's versions by name (may be empty: sizes alone then tell a changed file).
  void reconcile(const std::string& sizes, const std::string& versions = "");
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
  };
  // What reconciling decided for one listed file.
  struct Decision {
    enum Kind { inSync, fetch, keepBoth, leave } kind = leave;
    std::optional<SyncedFile> record;  // inSync: the record to keep
  };
  static std::optional<Local> stateOf(const std::filesystem::path& file);
  static bool sameCopy(const SyncedFile& record, const Local& local);
  static SyncedFile recordOf(const Local& local, std::string hash, std::string hubVersion);
  std::optional<SyncedFile> recordOf(const std::string& name);
  // Whether the local copy still holds what was synced; a copy only touched gets its new time.
  bool unchanged(const std::filesystem::path& file, const Local& local, SyncedFile& record) const;
  Decision decide(const std::string& name, std::int64_t hubSize, const std::string& hubVersion,
                  std::optional<SyncedFile> record);
  std::vector<std::pair<std::string, Local>> stableChanged(std::filesystem::file_time_type fileNow);
  void uploadOne(const std::string& name, const Local& local);
  void storeUploaded(const std::string& name, const Local& local, const std::string& hash,
                     const files::UploadResult& result);
  void keepBoth(const std::string& name);
  void dropRemoved(const std::map<std::string, std::int64_t>& hub, Steady::time_point now);
  void saveLocked() const { state_.save(synced_); }

  const std::filesystem::path folder_;
  const MirrorState state_;
  const Hooks hooks_;
  std::mutex mu_;  // guards everything below
  std::map<std::string, SyncedFile> synced_;            // name -> the file at its last sync
  std::map<std::string, Steady::time_point> seen_;      // name -> when the console's list last named it
  std::map<std::string, Steady::time_point> uploaded_;  // name -> when this notebook last uploaded it
  std::map<std::string, Steady::time_point> holdUntil_; // name -> refused: not tried again before
  std::map<std::string, std::uintmax_t> sizes_;         // the watcher's last scan
  bool listSeen_ = false;  // the first list arrived: uploads may start
};

}  // namespace tavelo::agente::features::shared_folder
