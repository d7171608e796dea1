#pragma once
// The open capability's messages: "url" names the browser in k and the address in text, "run"
// the command line in text.
#include <string>

#include "proto/msg.h"

namespace tavelo::agente::features::open {

struct SiteRequest {
  std::string browser, address;
};
inline SiteRequest readSiteRequest(const proto::Msg& url) { return {url.Key, url.Text}; }
inline std::string readProgram(const proto::Msg& run) { return run.Text; }

}  // namespace tavelo::agente::features::open
