#pragma once
// "/api/suporte": GET previews the technical report; POST sends the teacher's message (with the
// report when asked) to the support service and answers its ticket or a message.
#include <cstddef>
#include <functional>
#include <string>

#include "net/http_server.h"
#include "net/https_client.h"

namespace tavelo::professor {

inline constexpr std::size_t kSupportBodyLimit = 16384;
inline constexpr std::size_t kMinDescription = 10;  // letters (code points), after trimming

struct SupportDesk {
  std::function<std::string()> report;  // the technical report, masked
  std::string host;                     // the teacher's computer's name
  std::string version;                  // the console's
  std::function<std::string()> country;
  std::function<net::HttpsReply(const std::string& body)> send;  // one call of the service
};

net::HttpResponse apiSupport(const net::HttpRequest& request, const SupportDesk& desk);

}  // namespace tavelo::professor
