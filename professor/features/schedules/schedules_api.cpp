#include "professor/features/schedules/schedules_api.h"

#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"

namespace tavelo::professor {

namespace {

// The member `key`, matched exactly first and then without regard to case.
const json::OrderedJson* orderedMember(const json::OrderedJson& object, std::string_view key) {
  if (auto it = object.find(key); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (toLower(it.key()) == key) return &*it;
  return nullptr;
}

}  // namespace

std::optional<std::string> scheduleListToStore(std::string_view body) {
  // Ordered, so that each entry is stored with its keys as the panel wrote them.
  auto doc = json::OrderedJson::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const json::OrderedJson* list = orderedMember(doc, "list");
  if (!list || list->is_null()) return std::string("[]");
  if (!list->is_array()) return std::nullopt;
  return json::dumpIndented(*list);
}

net::HttpResponse apiSchedules(const net::HttpRequest& request, ScheduleStore& store, SchedulePusher& pusher) {
  if (request.method != "POST") return net::HttpResponse::json(store.read().list);
  auto list = request.bodyTooLarge ? std::nullopt : scheduleListToStore(request.body);
  if (!list) return net::HttpResponse::json("json invalido", 400);
  if (std::string error = store.save(*list); !error.empty()) {
    logging::logf("agenda.json: %s", error.c_str());
    return net::HttpResponse::json("nao foi possivel gravar agenda.json", 500);
  }
  pusher.pushAll();
  return net::HttpResponse::json("ok");
}

}  // namespace tavelo::professor
