#pragma once
// "/api/send": the teacher's file, posted as the body, goes to the chosen notebooks' received-files
// folder. The body is written once to a temporary file in `spoolDir` and let go; every notebook's
// transfer reads that file a chunk at a time, and the file goes away when the last one ends.
#include <cstddef>
#include <filesystem>

#include "net/http_server.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kSendBodyLimit = 209715200;  // 200 MiB

net::HttpResponse apiSend(const net::HttpRequest& request, const Registry& registry, const std::filesystem::path& spoolDir);
// Removes what a crash left in the spool folder.
void clearSendSpool(const std::filesystem::path& spoolDir);

}  // namespace tavelo::professor
