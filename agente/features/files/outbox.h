#pragma once
// The student's outbox ("Enviar ao professor" in Downloads): a file that kept its size between two
// scans and was last written at least 2 s ago is sent to the console and then moved into
// "Enviados" once the console says it stored it. A file whose move failed after it was delivered
// is remembered (name, size, time of last write) so that the next scans retry the move, not the
// upload. A file the console refused stays: one refused for the pace or a lost connection is tried
// again soon, one refused for room later, one refused for its size or name only once it changed;
// the student is told why once per refusal.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "agente/features/files/upload_sender.h"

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
  std::function<void(const std::string& name, const std::string& why)> failed;  // `why` begins " · "
};

// What the student reads after "Entrega não concluída" and the file's name.
std::string refusalText(proto::UploadRefusal why);
// How long a refused file waits before it is tried again; nothing: until it changes.
std::optional<std::chrono::seconds> retryAfter(proto::UploadRefusal why);

class Outbox {
 public:
  using Send = std::function<UploadResult(const std::filesystem::path&, const std::string&)>;
  Outbox(std::filesystem::path outbox, std::filesystem::path sent, Send send, OutboxNotices notices);

  // Creates the folders.
  void prepare();
  // One scan: sends every ready file, one after another. `now` in the file clock.
  void scanOnce(std::filesystem::file_time_type now);

 private:
  using Delivered = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
  struct Refused {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written, retryAt;
    proto::UploadRefusal why;
  };
  void deliver(const ScannedFile& file, std::filesystem::file_time_type now);
  void noteRefusal(const ScannedFile& file, const UploadResult& result, std::filesystem::file_time_type now);
  bool waitsAfterRefusal(const ScannedFile& file, std::filesystem::file_time_type now) const;
  // Moves a delivered file into the sent folder; false (and remembered) when that failed.
  bool moveToSent(const ScannedFile& file);

  const std::filesystem::path outbox_, sent_;
  const Send send_;
  const OutboxNotices notices_;
  SettledFiles settled_;
  std::set<Delivered> notMoved_;
  std::map<std::string, Refused> refused_;
};

}  // namespace tavelo::agente::features::files
