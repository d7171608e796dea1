#include "professor/features/share/share_api.h"

#include <memory>
#include <string>
#include <vector>

#include "base/url.h"
#include "professor/panel/cmd_api.h"
#include "proto/binary.h"

namespace tavelo::professor {

namespace {

// "all" or empty: every connected notebook; otherwise identifiers joined with ",".
std::vector<std::string> idsOf(const std::string& query) {
  std::vector<std::string> ids;
  if (query.empty() || query == "all") return ids;
  for (std::size_t start = 0;;) {
    const std::size_t comma = query.find(',', start);
    ids.push_back(query.substr(start, comma - start));
    if (comma == std::string::npos) return ids;
    start = comma + 1;
  }
}

}  // namespace

std::shared_ptr<const std::string> windowFrameMessage(std::string_view jpeg) {
  auto message = std::make_shared<std::string>();
  message->reserve(jpeg.size() + 1);
  message->push_back(static_cast<char>(proto::BinKind::windowFrame));
  message->append(jpeg);
  return message;
}

net::HttpResponse apiShare(const net::HttpRequest& request, const Registry& registry, const ViewerStage& stage) {
  if (request.method != "POST") return net::HttpResponse::text(405, "POST");
  if (request.bodyTooLarge || request.body.empty()) return net::HttpResponse::text(400, "quadro invalido");
  // A student's screen took the viewers: the window share has ended and its frames go nowhere.
  if (stage.heldByOther(Showing::teacherWindow)) return net::HttpResponse::text(409, "outra tela em exibicao");
  const std::vector<std::string> ids = idsOf(queryParam(request.query, "ids").value_or(""));
  const auto message = windowFrameMessage(request.body);
  int written = 0;
  for (const AgentPtr& agent : withoutRepeats(targets(registry, ids, {})))
    if (agent->sendIfIdle(message)) ++written;
  return net::HttpResponse::text(200, std::to_string(written));
}

}  // namespace tavelo::professor
