#include "professor/features/audio/volume_limit.h"

#include <string>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "proto/audio.h"

namespace tavelo::professor {

namespace {

bool inRange(std::int64_t v) { return v >= 0 && v <= kNoVolumeLimit; }

// The "max" of a panel body; nothing unless it is an integer member of an object.
std::optional<std::int64_t> requestedLimit(const net::HttpRequest& request) {
  if (request.bodyTooLarge) return std::nullopt;
  auto body = json::parse(request.body);
  if (!body || !body->is_object()) return std::nullopt;
  const json::Json* max = json::member(*body, "max");
  // A body without "max" is a mistake, not a wish to silence the room.
  if (!max || !max->is_number_integer()) return std::nullopt;
  std::int64_t value = 0;
  if (!json::readInt(*body, "max", value) || !inRange(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> parseVolumeLimitFile(std::string_view text) {
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const json::Json* max = json::member(*doc, "Max");
  std::int64_t value = 0;
  if (!max || !json::readInt(*doc, "Max", value) || !inRange(value)) return std::nullopt;
  return value;
}

void VolumeLimit::load() {
  auto text = readFile(file_, 4096);
  if (!text) return;
  auto value = parseVolumeLimitFile(*text);
  if (!value) return logging::logf("volmax.json ignorado (valor invalido)");
  std::lock_guard lock(mu_);
  limit_ = *value;
}

std::int64_t VolumeLimit::current() {
  std::lock_guard lock(mu_);
  return limit_;
}

net::HttpResponse VolumeLimit::reply() {
  return net::HttpResponse::json("{\"max\":" + std::to_string(current()) + "}");
}

void VolumeLimit::pushTo(const AgentPtr& agent) {
  std::lock_guard order(orderMu_);
  (void)agent->send(proto::toVolumeLimitCommand(current()));  // only queues; send failures are ignored
}

net::HttpResponse VolumeLimit::api(const net::HttpRequest& request) {
  if (request.method != "POST") return reply();
  auto value = requestedLimit(request);
  if (!value) return net::HttpResponse::json("valor invalido", 400);
  std::lock_guard order(orderMu_);
  {
    std::lock_guard lock(mu_);
    limit_ = *value;
    // A failed write is only logged: the limit holds until the console stops.
    if (auto ec = writeFileAtomic(file_, "{\"Max\":" + std::to_string(*value) + "}", kModePublic))
      logging::logf("volmax.json: %s", ec.message().c_str());
  }
  logging::logf("limite de volume: %lld%%", static_cast<long long>(*value));
  const proto::Msg msg = proto::toVolumeLimitCommand(*value);
  for (const AgentPtr& agent : registry_.all())
    if (agent->with([](const AgentState& s) { return s.conn != nullptr; })) (void)agent->send(msg);
  return reply();
}

}  // namespace tavelo::professor
