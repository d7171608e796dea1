#include "professor/features/support/support_service.h"

#include "base/files.h"
#include "base/json.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kSettingsLimit = 65536;

net::HttpResponse errorReply(int status, const char* text) {
  json::OrderedJson body = {{"error", text}};
  return net::HttpResponse::json(json::dumpCompact(body), status);
}

}  // namespace

std::string supportUrl(const std::filesystem::path& settingsFile) {
  auto text = readFile(settingsFile, kSettingsLimit);
  auto settings = text ? json::parse(*text) : std::nullopt;
  std::string url;
  net::HttpsUrl parts;
  if (settings && settings->is_object() && json::readString(*settings, "url", url) && net::parseHttpsUrl(url, parts)) return url;
  return kDefaultSupportUrl;
}

net::HttpResponse supportOutcome(const net::HttpsReply& reply) {
  if (!reply.answered) return errorReply(502, "sem conexão com o suporte: verifique a internet");
  if (reply.status == 429) return errorReply(429, "muitas mensagens: tente de novo daqui a uma hora");
  auto decoded = json::parse(reply.body);
  const json::Json answer = decoded && decoded->is_object() ? *decoded : json::Json::object();
  std::string code;
  if (reply.status == 400 && json::readString(answer, "erro", code) && code == "email_invalido")
    return errorReply(400, "confira o e-mail de contato");
  if (reply.status != 200) return errorReply(502, "o suporte não respondeu; tente de novo");
  json::OrderedJson body = json::OrderedJson::object();
  auto ticket = answer.find("protocolo");
  body["protocolo"] = ticket == answer.end() ? json::OrderedJson("") : json::OrderedJson::parse(ticket->dump());
  return net::HttpResponse::json(json::dumpCompact(body));
}

}  // namespace tavelo::professor
