#include "agente/features/protections/policy_store.h"

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace tavelo::agente::features::protections {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

}  // namespace

std::string formatPolicyState(const PolicyState& state) {
  json::OrderedJson doc{{"items", state.items}, {"until", state.until}, {"cam", state.cam}};
  if (state.usbUntil) doc["usbUntil"] = state.usbUntil;
  if (state.v) doc["v"] = state.v;
  return json::dumpIndented(doc);
}

std::optional<PolicyState> parsePolicyState(std::string_view text) {
  auto doc = json::parse(text);
  PolicyState state;
  state.v = 0;
  if (!doc || !doc->is_object() || !json::member(*doc, "items") || !json::readStringList(*doc, "items", state.items))
    return std::nullopt;
  json::readInt(*doc, "until", state.until);
  json::readBool(*doc, "cam", state.cam);
  json::readInt(*doc, "usbUntil", state.usbUntil);
  json::readInt(*doc, "v", state.v);
  state.items = normaliseItems(state.items);
  return state;
}

PolicyState PolicyStore::load() {
  std::optional<PolicyState> stored;
  if (auto text = readFile(file_, kMaxFileBytes)) {
    stored = parsePolicyState(*text);
    if (!stored) {
      keepBackup(file_, ".bad");
      logging::logf("protecao: %s ilegivel, guardado como .bad; valem as travas padrao", file_.filename().string().c_str());
    }
  }
  PolicyState state = stored.value_or(PolicyState{normaliseItems(defaultItems())});
  state.until = state.usbUntil = 0;  // a service start ends every release
  if (state.v <= 1 && !state.items.empty() && !contains(state.items, "usb")) {  // from before USB was an item
    state.items.push_back("usb");
    state.items = normaliseItems(state.items);
  }
  state.v = kPolicyVersion;
  if (std::string error = save(state); !error.empty()) logging::logf("protecao: %s", error.c_str());
  return state;
}

std::string PolicyStore::save(const PolicyState& state) {
  if (auto ec = writeFileAtomic(file_, formatPolicyState(state), kModePublic))
    return file_.filename().string() + ": " + ec.message();
  return "";
}

}  // namespace tavelo::agente::features::protections
