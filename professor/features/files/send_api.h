#pragma once
// "/api/send": the teacher's file, posted as the body, goes to the chosen notebooks' received-files
// folder. The bytes are held once, shared by every notebook's transfer, until the last one ends.
#include <cstddef>

#include "net/http_server.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kSendBodyLimit = 209715200;  // 200 MiB

net::HttpResponse apiSend(const net::HttpRequest& request, const Registry& registry);

}  // namespace tavelo::professor
