#pragma once
// "/api/share": one JPEG of the teacher's window, relayed as a kind 5 message to the chosen
// notebooks that are free to take it at that moment.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "net/http_server.h"
#include "professor/features/share/viewer_stage.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kShareBodyLimit = 8388608;  // 8 MiB

// The kind byte and the image in one buffer, shared by every notebook it goes to.
std::shared_ptr<const std::string> windowFrameMessage(std::string_view jpeg);

net::HttpResponse apiShare(const net::HttpRequest& request, const Registry& registry, const ViewerStage& stage);

}  // namespace tavelo::professor
