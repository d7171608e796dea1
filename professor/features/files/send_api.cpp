#include "professor/features/files/send_api.h"

#include <memory>

#include "base/file_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/url.h"
#include "base/utf8.h"
#include "professor/panel/cmd_api.h"

namespace tavelo::professor {

namespace {

std::vector<AgentPtr> chosenNotebooks(const Registry& registry, const std::string& ids) {
  if (ids.empty() || ids == "all") return targets(registry, {}, "all");
  return targets(registry, split(ids, ','), "");
}

void sendTo(const AgentPtr& agent, const std::string& name, const std::shared_ptr<const std::string>& data) {
  auto logFailure = [name](std::error_code ec) {
    if (ec) logging::logf("envio de %s falhou: %s", escapeForLog(name).c_str(), ec.message().c_str());
  };
  if (auto ec = agent->sendFile(name, data, logFailure)) logFailure(ec);
}

}  // namespace

net::HttpResponse apiSend(const net::HttpRequest& request, const Registry& registry) {
  if (request.method != "POST") return net::HttpResponse::text(405, "POST");
  const std::string name = lastPathElement(sanitizeUtf8(queryParam(request.query, "name").value_or("")));
  if (name.empty() || name == "." || name == "..")
    return net::HttpResponse::text(400, "nome invalido");
  if (request.bodyTooLarge)
    return net::HttpResponse::text(413, "arquivo grande demais (limite 200 MB) ou envio interrompido");
  auto data = std::make_shared<const std::string>(std::move(request.body));
  const auto chosen = chosenNotebooks(registry, queryParam(request.query, "ids").value_or(""));
  for (const AgentPtr& agent : chosen) sendTo(agent, name, data);
  return net::HttpResponse::text(200, std::to_string(chosen.size()));
}

}  // namespace tavelo::professor
