#pragma once
// Where the support service is ("suporte.json": {"url": "https://..."} in the data folder, else
// the built-in address) and what its answer means for the panel.
#include <filesystem>
#include <string>

#include "net/http_server.h"
#include "net/https_client.h"

namespace tavelo::professor {

inline constexpr const char* kSupportSettings = "suporte.json";
inline constexpr const char* kDefaultSupportUrl = "https://suporte.tavelo.com.br/v1/suporte";

// The "url" of the settings file when it is an https:// address; otherwise the built-in one.
std::string supportUrl(const std::filesystem::path& settingsFile);

// The panel's reply for the service's outcome: the ticket on 200, otherwise a message the
// teacher can act on.
net::HttpResponse supportOutcome(const net::HttpsReply& reply);

}  // namespace tavelo::professor
