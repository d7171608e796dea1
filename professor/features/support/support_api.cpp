#include "professor/features/support/support_api.h"

#include "base/json.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "professor/features/support/support_service.h"

namespace tavelo::professor {

namespace {

net::HttpResponse tooShort() {
  json::OrderedJson body = {{"error", "descreva o que aconteceu (pelo menos 10 letras)"}};
  return net::HttpResponse::json(json::dumpCompact(body), 400);
}

struct Message {
  std::string text, contact;
  bool withReport = false;
};

std::optional<Message> readMessage(const net::HttpRequest& request) {
  auto body = request.bodyTooLarge ? std::nullopt : json::parse(request.body);
  Message m;
  if (!body || !body->is_object() || !json::readString(*body, "texto", m.text) || !json::readString(*body, "contato", m.contact) ||
      !json::readBool(*body, "relatorio", m.withReport))
    return std::nullopt;
  m.text = std::string(trim(m.text));
  m.contact = std::string(trim(m.contact));
  if (countCodePoints(m.text) < kMinDescription) return std::nullopt;
  return m;
}

std::string serviceBody(const Message& m, const SupportDesk& desk) {
  json::OrderedJson body = {{"texto", m.text}, {"contato", m.contact}};
  if (m.withReport) body["relatorio"] = desk.report();
  body["host"] = desk.host;
  body["versao"] = desk.version;
  body["pais"] = desk.country();
  return json::dumpCompact(body);
}

}  // namespace

net::HttpResponse apiSupport(const net::HttpRequest& request, const SupportDesk& desk) {
  if (request.method == "GET") {
    json::OrderedJson body = {{"relatorio", desk.report()}};
    return net::HttpResponse::json(json::dumpCompact(body));
  }
  if (request.method != "POST") return tooShort();
  auto message = readMessage(request);
  if (!message) return tooShort();
  // No lock is held here: the call may take its whole limit.
  return supportOutcome(desk.send(serviceBody(*message, desk)));
}

}  // namespace tavelo::professor
