#pragma once
// What the shared-folder mirror knows of each file at its last sync with the console, kept in a
// small file so that a new session helper (every logon) still tells a copy the student changed
// from a copy that merely went stale: the local size, time of last write and a content hash, and
// the console's version of the file then.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tavelo::agente::features::shared_folder {

struct SyncedFile {
  std::uintmax_t size = 0;
  std::int64_t written = 0;  // file-clock ticks of the local copy's last write
  std::string hash;          // of the local copy's content; empty when not taken
  std::string hubVersion;    // the console's "size|nanoseconds"; empty until its list named it

  bool operator==(const SyncedFile&) const = default;
};

// A content hash for telling changed files apart (not a security check): 64-bit FNV-1a in hex,
// read a block at a time. Nothing when the file cannot be read.
std::optional<std::string> contentHash(const std::filesystem::path& file);

class MirrorState {
 public:
  explicit MirrorState(std::filesystem::path store) : store_(std::move(store)) {}

  // A missing or damaged file leaves nothing known (logged when damaged).
  std::map<std::string, SyncedFile> load() const;
  void save(const std::map<std::string, SyncedFile>& files) const;

 private:
  const std::filesystem::path store_;
};

}  // namespace tavelo::agente::features::shared_folder
