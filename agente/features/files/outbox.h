#pragma once
// The student's outbox ("Enviar ao professor" in Downloads): a file that kept its size between two
// scans and was last written at least 2 s ago is sent to the console and then moved into
// "Enviados". A file whose move failed after it was delivered is remembered (name, size, time of
// last write) so that the next scans retry the move, not the upload.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo::agente::features::files {

inline constexpr std::chrono::seconds kOutboxScanEvery{3};
inline constexpr std::chrono::seconds kSettleTime{2};

struct ScannedFile {
  std::string name;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
};

// Ready files of one scan, by the rules above; `sizes` carries the sizes seen from scan to scan.
// Hidden names (".", "~$" office lock files), folders, empty files and files over `maxBytes` never
// are.
class SettledFiles {
 public:
  explicit SettledFiles(std::uintmax_t maxBytes) : maxBytes_(maxBytes) {}
  std::vector<ScannedFile> scan(const std::filesystem::path& folder, std::filesystem::file_time_type now);

 private:
  const std::uintmax_t maxBytes_;
  std::map<std::string, std::uintmax_t> sizes_;
};

// How the student hears about deliveries; set by the session.
struct OutboxNotices {
  std::function<void(const std::string& name)> sending;
  std::function<void(const std::string& name)> delivered;
  std::function<void(const std::string& name)> failed;
};

class Outbox {
 public:
  // `send` returns "" when the console has the file, else why not.
  Outbox(std::filesystem::path outbox, std::filesystem::path sent,
         std::function<std::string(const std::filesystem::path&, const std::string&)> send, OutboxNotices notices);

  // Creates the folders.
  void prepare();
  // One scan: sends every ready file, one after another. `now` in the file clock.
  void scanOnce(std::filesystem::file_time_type now);

 private:
  using Delivered = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
  void deliver(const ScannedFile& file);
  // Moves a delivered file into the sent folder; false (and remembered) when that failed.
  bool moveToSent(const ScannedFile& file);

  const std::filesystem::path outbox_, sent_;
  const std::function<std::string(const std::filesystem::path&, const std::string&)> send_;
  const OutboxNotices notices_;
  SettledFiles settled_;
  std::set<Delivered> notMoved_;
};

}  // namespace tavelo::agente::features::files
