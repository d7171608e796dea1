#include "professor/features/activities/chat.h"

#include "base/log.h"
#include "base/url.h"
#include "base/utf8.h"
#include "professor/features/activities/activity_text.h"
#include "professor/features/help/help.h"
#include "proto/activities.h"

namespace tavelo::professor {

namespace {

constexpr const char* kStudent = "aluno";
constexpr const char* kTeacher = "professor";

net::HttpResponse notFoundNotebook() { return net::HttpResponse::text(404, "notebook nao encontrado"); }

json::OrderedJson lineJson(const ChatLine& line) {
  return json::OrderedJson{{"de", line.from}, {"texto", line.text}, {"em", line.at}};
}

}  // namespace

bool addStudentLine(ChatSlot& chat, std::string_view text, std::int64_t now) {
  std::string line = cleanActivityText(text, kChatLineMax);
  if (line.empty()) return false;
  chat.lines.push_back({kStudent, std::move(line), now});
  if (chat.lines.size() > kChatKeptLines) chat.lines.erase(chat.lines.begin(), chat.lines.end() - kChatKeptLines);
  ++chat.unread;
  return true;
}

net::HttpResponse Chat::api(const net::HttpRequest& request) {
  if (request.method == "POST") {
    auto body = readActivityBody(request);
    if (!body) return badActivityJson();
    return send(*body);
  }
  if (auto id = queryParam(request.query, "id")) return conversation(*id);
  return conversations();
}

net::HttpResponse Chat::conversations() const {
  const std::time_t now = std::time(nullptr);
  json::OrderedJson rows = json::OrderedJson::array();
  for (const NotebookRow& row : room_.notebooks()) {
    auto last = row.agent->with([](const AgentState& s) -> std::optional<std::pair<ChatLine, int>> {
      const ChatSlot& chat = s.slot<ChatSlot>();
      if (chat.lines.empty()) return std::nullopt;
      return std::pair{chat.lines.back(), chat.unread};
    });
    if (!last) continue;
    auto ident = rollCall_.today(row.id, now);
    rows.push_back(json::OrderedJson{{"id", row.id},
                                     {"notebook", row.name},
                                     {"nome", ident ? ident->name : ""},
                                     {"novas", last->second},
                                     {"ultima", last->first.text},
                                     {"em", last->first.at}});
  }
  return net::HttpResponse::json(json::dumpCompact(json::OrderedJson{{"conversas", rows}}));
}

net::HttpResponse Chat::conversation(const std::string& id) {
  AgentPtr agent = room_.registry().find(id);
  if (!agent) return notFoundNotebook();
  json::OrderedJson lines = json::OrderedJson::array();
  agent->with([&](AgentState& s) {
    ChatSlot& chat = s.slot<ChatSlot>();
    chat.unread = 0;  // reading is what marks the student's lines as read
    for (const ChatLine& line : chat.lines) lines.push_back(lineJson(line));
  });
  return net::HttpResponse::json(json::dumpCompact(json::OrderedJson{{"mensagens", lines}}));
}

net::HttpResponse Chat::send(const json::Json& body) {
  std::string id, text;
  bool finish = false;
  if (!json::readString(body, "id", id) || !json::readString(body, "texto", text) || !json::readBool(body, "fim", finish))
    return badActivityJson();
  AgentPtr agent = room_.registry().find(id);
  if (!agent) return notFoundNotebook();
  if (finish) return end(agent);
  std::string line = cleanActivityText(text, kChatLineMax);
  if (line.empty()) return net::HttpResponse::text(400, "mensagem vazia");
  auto sent = room_.sendToCurrent({id}, proto::commandWithText(proto::kChatCommand, line));
  if (sent.reached.empty())
    return net::HttpResponse::text(409, sent.outdated ? "este notebook precisa ser atualizado" : "notebook desligado ou sem conexao");
  agent->with([&](AgentState& s) {
    s.slot<ChatSlot>().lines.push_back({kTeacher, std::move(line), static_cast<std::int64_t>(std::time(nullptr))});
    s.slot<HelpSlot>().asked = false;
  });
  return okReply();
}

net::HttpResponse Chat::end(const AgentPtr& agent) {
  agent->with([](AgentState& s) { s.slot<ChatSlot>() = {}; });
  room_.sendToCurrent({agent->id()}, proto::command(std::string(proto::kChatEndCommand)));
  return okReply();
}

}  // namespace tavelo::professor
