#pragma once
// Deliveries from notebooks ("upbegin", chunks of kind 4, "upend"), stored in "entregas" in one
// folder per notebook and noted on its card. A notebook is student input: the name, the announced
// size and the pace of uploads are all bounded, and only a complete upload is ever kept.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "professor/features/files/incoming_upload.h"
#include "professor/features/notebooks/display_names.h"
#include "professor/link/hub.h"
#include "professor/link/poster.h"
#include "proto/files.h"

namespace tavelo::professor {

inline constexpr std::int64_t kUploadMaxBytes = 104857600;  // what a notebook sends at most
inline constexpr std::size_t kUploadBeginCap = 4096;
inline constexpr std::size_t kUploadNameCap = 200;  // bytes of a file name kept
inline constexpr std::size_t kFolderNameCap = 64;   // bytes of a notebook's name in its folder's name
inline constexpr int kUploadsPerMinute = 30;
// Shared-folder bytes a notebook may announce in a minute: two of the largest files.
inline constexpr std::int64_t kSharedBytesPerMinute = 2 * kUploadMaxBytes;
inline constexpr std::int64_t kMiB = 1024 * 1024;

// What the deliveries may take of the teacher's disk.
struct DeliveryLimits {
  std::int64_t folderBudget = 2048 * kMiB;  // all files of one notebook's folder in "entregas"
  std::int64_t freeReserve = 1024 * kMiB;   // what must stay free on the disk after an upload
};

// One notebook's refusals, logged at most once a minute with how many went unlogged.
struct RefusalLog {
  std::chrono::steady_clock::time_point lastLine{};
  int unlogged = 0;
};

// The one upload open on a notebook's connection.
struct UploadSlot {
  std::shared_ptr<IncomingUpload> open;
  std::shared_ptr<net::WsConnection> conn;  // the connection it belongs to
  std::string announced;                    // the name as the notebook wrote it, for the answer
  // What a completed upload goes on to, with the record's lock held; returns the stored version
  // (shared-folder files) for the answer.
  std::function<std::string(const std::filesystem::path&, AgentState&)> done;
  std::chrono::steady_clock::time_point windowStart{};
  int begunInWindow = 0;
  std::int64_t sharedBytesInWindow = 0;
  RefusalLog refusals;
  std::string lastRefused;  // announced name of the last upload refused at its beginning
  proto::UploadRefusal lastWhy = proto::UploadRefusal::failed;
};

// The folder of a notebook's deliveries: its name with every run of other characters than ASCII
// letters, digits, ".", "_" and "-" made one "_", trimmed of dots; "nb-" and the start of its
// identifier when nothing is left.
std::string deliveryFolderName(std::string_view name, std::string_view id);

// A name an upload announced, cleaned; empty when it names no file.
std::string uploadFileName(std::string_view announced);

// Bytes of the regular files in `folder` and below (a folder too large to walk counts as full).
std::int64_t folderBytes(const std::filesystem::path& folder);

// Which refusal, if any, an upload of `size` bytes into `folder` meets: free space first, then,
// when `budget` is set, the folder's budget.
std::optional<proto::UploadRefusal> roomFor(const std::filesystem::path& folder, std::int64_t size,
                                            const DeliveryLimits& limits, bool budget);

// A shared-folder file from one notebook.
struct SharedUpload {
  std::string name;      // cleaned
  std::string fromId;
  std::string fromName;  // the notebook's name as the teacher knows it
  std::string base;      // the console's version the student's copy came from; empty for a new file
};

// Where shared-folder uploads go; the hub decides where each lands once it is whole.
struct SharedUploads {
  std::filesystem::path folder;
  // Moves the whole file in; runs with the sender's record lock held.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& part, const SharedUpload& upload,
                                                     std::error_code& ec)>
      place;
  // Runs with the sender's record lock held: must hand any sending over to a worker. Returns the
  // stored version.
  std::function<std::string(const std::filesystem::path& file, const SharedUpload& upload)> received;
};

class Deliveries {
 public:
  Deliveries(std::filesystem::path dir, const DisplayNames& names, Registry& registry, Poster post,
             DeliveryLimits limits = {});

  void setSharedUploads(SharedUploads shared) { shared_ = std::move(shared); }
  void registerWith(AgentHub& hub);

 private:
  void begin(Agent& agent, AgentState& s, const proto::Msg& m, const LinkInfo& link);
  // The refusal an upload meets before it opens, if any; `slot.done` set when it may open.
  std::optional<proto::UploadRefusal> prepare(Agent& agent, UploadSlot& slot, const proto::FileHeader& header,
                                              const LinkInfo& link, std::filesystem::path& folder,
                                              IncomingUpload::Placer& placer);
  void chunk(Agent& agent, std::string_view bytes);
  void end(Agent& agent, AgentState& s, const LinkInfo& link);
  bool admitPace(UploadSlot& slot, std::int64_t sharedBytes);
  // Tells the notebook and logs (rate-limited) why an upload was refused.
  void refuse(Agent& agent, UploadSlot& slot, const std::string& announced, proto::UploadRefusal why,
              const LinkInfo& link);
  // Sends off the record's lock, from a worker.
  void answer(const std::string& id, const proto::UploadAnswer& answer);
  std::string notebookName(const Agent& agent, const LinkInfo& link) const;
  static std::string noteDelivery(const std::filesystem::path& file, AgentState& s);

  const std::filesystem::path dir_;
  const DisplayNames& names_;
  Registry& registry_;
  const Poster post_;
  const DeliveryLimits limits_;
  SharedUploads shared_;
};

}  // namespace tavelo::professor
