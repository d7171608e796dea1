#pragma once
// The room's volume limit: the highest volume in percent the notebooks allow (100: none), kept
// in "volmax.json" ({"Max": n}), pushed to every connected notebook when the teacher changes it
// and to each notebook a little after it connects. "/api/volmax" reads it (any method) and sets
// it (POST {"max": n}); the reply is always {"max": the limit now}.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "net/http_server.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kVolumeLimitBodyLimit = 1024;
inline constexpr std::int64_t kNoVolumeLimit = 100;

// The limit a "volmax.json" text holds, when it is an object whose "Max" (any case) is 0 to 100.
std::optional<std::int64_t> parseVolumeLimitFile(std::string_view text);

class VolumeLimit {
 public:
  VolumeLimit(std::filesystem::path file, Registry& registry) : file_(std::move(file)), registry_(registry) {}

  void load();
  std::int64_t current();
  net::HttpResponse api(const net::HttpRequest& request);
  // Queues the limit now in force for one notebook.
  void pushTo(const AgentPtr& agent);

 private:
  net::HttpResponse reply();

  const std::filesystem::path file_;
  Registry& registry_;
  // Taken around a change and its pushes, and around a connect push: a notebook never gets an
  // older limit after a newer one. Before the volume lock; only queuing happens under it.
  std::mutex orderMu_;
  std::mutex mu_;  // the volume lock: limit_ and the file
  std::int64_t limit_ = kNoVolumeLimit;
};

}  // namespace tavelo::professor
