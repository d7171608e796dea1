#include "professor/features/network/region_api.h"

#include "base/json.h"

namespace tavelo::professor {

namespace {

net::HttpResponse regionReply(const Region& region) {
  json::OrderedJson body = regionJson(region);
  body["ntp"] = ntpServers(region);
  return net::HttpResponse::json(json::dumpCompact(body));
}

// A change is refused whole unless the body decodes and its time zone passes the pattern.
bool acceptable(const std::optional<json::Json>& body) {
  std::string zone;
  return body && body->is_object() && json::readString(*body, "fuso", zone) && validTimeZone(zone);
}

}  // namespace

net::HttpResponse apiRegion(const net::HttpRequest& request, RegionStore& store, const std::function<void()>& changed) {
  if (request.method != "POST") return regionReply(store.current());
  auto body = request.bodyTooLarge ? std::nullopt : json::parse(request.body);
  if (!acceptable(body)) return net::HttpResponse::text(400, "fuso invalido");
  Region now = store.change(*body);
  changed();
  return regionReply(now);
}

}  // namespace tavelo::professor
