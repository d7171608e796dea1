#include "professor/features/notebooks/notebook_edits.h"

#include <optional>

#include "base/json.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::professor {

namespace {

// A connection whose notebook spoke within this window is live and cannot be forgotten.
constexpr std::chrono::seconds kLiveWindow{30};

net::HttpResponse badRequest() { return net::HttpResponse::text(400, "pedido invalido"); }
net::HttpResponse ok() { return net::HttpResponse::text(200, "ok"); }

// The JSON object of a rename or forget, with its identifier; nothing when the request is bad.
std::optional<json::Json> editRequest(const net::HttpRequest& request, std::string& id) {
  if (request.method != "POST" || request.bodyTooLarge) return std::nullopt;
  auto body = json::parse(request.body);
  if (!body || !body->is_object() || !json::readString(*body, "id", id) || id.empty()) return std::nullopt;
  return body;
}

}  // namespace

std::string cleanDisplayName(std::string_view name) { return std::string(cutUtf8(trim(name), kDisplayNameLimit)); }

net::HttpResponse NotebookEdits::apiRename(const net::HttpRequest& request) {
  std::string id, name;
  auto body = editRequest(request, id);
  if (!body || !json::readString(*body, "name", name)) return badRequest();
  names_.set(id, cleanDisplayName(name));
  names_.save();
  return ok();
}

net::HttpResponse NotebookEdits::apiForget(const net::HttpRequest& request) {
  std::string id;
  if (!editRequest(request, id)) return badRequest();
  const TimePoint now = Clock::now();
  auto [removal, agent] = registry_.removeUnless(id, [&](AgentState& s) {
    return s.conn && now - s.lastSeen < kLiveWindow;
  });
  if (removal == Registry::Removal::missing) return net::HttpResponse::text(404, "notebook nao encontrado");
  if (removal == Registry::Removal::kept) return net::HttpResponse::text(409, "o notebook esta online");
  // A connection that went quiet would otherwise feed a record nobody lists any more; closing it
  // makes the notebook connect again and register anew.
  if (auto conn = agent->currentConn()) conn->close();
  names_.erase(id);
  names_.save();
  machines_.saveNow();
  return ok();
}

}  // namespace tavelo::professor
