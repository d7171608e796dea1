#pragma once
// Deliveries from notebooks ("upbegin", chunks of kind 4, "upend"), stored in "entregas" in one
// folder per notebook and noted on its card. A notebook is student input: the name, the announced
// size and the pace of uploads are all bounded, and only a complete upload is ever kept.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "professor/features/files/incoming_upload.h"
#include "professor/features/notebooks/display_names.h"
#include "professor/link/hub.h"

namespace tavelo::professor {

inline constexpr std::int64_t kUploadMaxBytes = 104857600;  // what a notebook sends at most
inline constexpr std::size_t kUploadBeginCap = 4096;
inline constexpr std::size_t kUploadNameCap = 200;  // bytes of a file name kept
inline constexpr std::size_t kFolderNameCap = 64;   // bytes of a notebook's name in its folder's name
inline constexpr int kUploadsPerMinute = 30;

// The one upload open on a notebook's connection.
struct UploadSlot {
  std::shared_ptr<IncomingUpload> open;
  std::shared_ptr<net::WsConnection> conn;  // the connection it belongs to
  // What a completed upload goes on to; runs with the record's lock held.
  std::function<void(const std::filesystem::path&, AgentState&)> done;
  std::chrono::steady_clock::time_point windowStart{};
  int begunInWindow = 0;
};

// The folder of a notebook's deliveries: its name with every run of other characters than ASCII
// letters, digits, ".", "_" and "-" made one "_", trimmed of dots; "nb-" and the start of its
// identifier when nothing is left.
std::string deliveryFolderName(std::string_view name, std::string_view id);

// A name an upload announced, cleaned; empty when it names no file.
std::string uploadFileName(std::string_view announced);

// Where a shared-folder upload ("share/" names) goes; nothing refuses it.
struct SharedUploads {
  std::function<std::optional<std::filesystem::path>(std::string_view name)> folderFor;
  // Runs with the sender's record lock held: must hand any sending over to a worker.
  std::function<void(const std::filesystem::path& file, const std::string& fromId)> received;
};

class Deliveries {
 public:
  Deliveries(std::filesystem::path dir, const DisplayNames& names);

  void setSharedUploads(SharedUploads shared) { shared_ = std::move(shared); }
  void registerWith(AgentHub& hub);

 private:
  void begin(Agent& agent, AgentState& s, const proto::Msg& m, const LinkInfo& link);
  void chunk(Agent& agent, std::string_view bytes);
  void end(Agent& agent, AgentState& s);
  bool admitPace(UploadSlot& slot);
  static void noteDelivery(const std::filesystem::path& file, AgentState& s);

  const std::filesystem::path dir_;
  const DisplayNames& names_;
  SharedUploads shared_;
};

}  // namespace tavelo::professor
