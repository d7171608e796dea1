#include "professor/senha_api.h"

#include "base/json.h"

namespace tavelo::professor {

namespace {

net::HttpResponse errorReply(const std::string& text) {
  json::OrderedJson body = {{"error", text}};
  return net::HttpResponse::json(json::dumpCompact(body), 400);
}

net::HttpResponse definida(const SenhaStore& store) {
  json::OrderedJson body = {{"definida", store.load().has_value()}};
  return net::HttpResponse::json(json::dumpCompact(body));
}

}  // namespace

net::HttpResponse apiSenha(const net::HttpRequest& request, const SenhaStore& store, const DefinirSenha& definir) {
  if (request.method != "POST") return definida(store);
  auto body = request.bodyTooLarge ? std::nullopt : json::parse(request.body);
  std::string senha;
  if (!body || !body->is_object() || !json::readString(*body, "senha", senha)) return errorReply("json invalido");
  if (std::string error = definir(senha); !error.empty()) return errorReply(error);
  return definida(store);
}

}  // namespace tavelo::professor
