#pragma once
// Sends one file to the console as an upload ("upbegin", chunks of kind 4, "upend"). The console
// binds chunks to the one upload open on the connection, so uploads from the outbox, the shared
// folder and the tray never interleave: one runs at a time. "upend" goes out only after exactly
// the announced bytes were read and sent; a read error or a lost console leaves it out, and the
// console then drops the unfinished upload.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "proto/msg.h"

namespace tavelo::agente::features::files {

inline constexpr std::size_t kUploadChunk = 262144;
inline constexpr std::uintmax_t kUploadMaxBytes = 104857600;

struct UploadChannel {
  std::function<bool()> connected;
  std::function<std::error_code(const proto::Msg&)> sendJSON;
  std::function<std::error_code(std::string_view)> sendChunk;  // one kind 4 payload
};

class UploadSender {
 public:
  explicit UploadSender(UploadChannel channel) : channel_(std::move(channel)) {}
  // "" when the console has the whole file, else why not.
  std::string send(const std::filesystem::path& file, const std::string& name);

 private:
  std::string sendLocked(const std::filesystem::path& file, const std::string& name);

  const UploadChannel channel_;
  std::mutex mu_;  // one upload at a time
};

}  // namespace tavelo::agente::features::files
