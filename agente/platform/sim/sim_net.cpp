// adapters.json: [{"name", "mac": "aa-bb-cc-dd-ee-ff", "up", "loopback", "wireless",
// "ipv4": [...], "gateways": [...]}], or null for "the system cannot list them". Without the
// file the machine has the loopback adapter only: the stand-in never invents real addresses.
#include "agente/platform/sim/sim_parts.h"
#include "base/strings.h"

namespace tavelo::agente::sim {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "aa-bb-cc-dd-ee-ff" or "aa:bb:..." → bytes; malformed text gives no address.
std::vector<std::uint8_t> parseMac(std::string text) {
  std::vector<std::uint8_t> mac;
  if (text.empty()) return mac;
  for (char& c : text)
    if (c == ':') c = '-';
  for (const auto& part : split(text, '-')) {
    int hi = part.size() == 2 ? hexDigit(part[0]) : -1;
    int lo = part.size() == 2 ? hexDigit(part[1]) : -1;
    if (hi < 0 || lo < 0) return {};
    mac.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return mac;
}

Adapter parseAdapter(const json::Json& item) {
  Adapter a;
  std::string mac;
  json::readString(item, "name", a.name);
  json::readString(item, "mac", mac);
  json::readBool(item, "up", a.up);
  json::readBool(item, "loopback", a.loopback);
  json::readBool(item, "wireless", a.wireless);
  json::readStringList(item, "ipv4", a.ipv4);
  json::readStringList(item, "gateways", a.gateways);
  a.mac = parseMac(mac);
  return a;
}

Adapter loopbackOnly() {
  Adapter a;
  a.name = "Loopback Pseudo-Interface 1";
  a.up = true;
  a.loopback = true;
  a.ipv4 = {"127.0.0.1"};
  return a;
}

class Net final : public INet {
 public:
  explicit Net(State state) : state_(std::move(state)) {}

  std::optional<std::vector<Adapter>> adapters() override {
    bool damaged = false;
    auto file = state_->read("adapters.json", &damaged);
    if (damaged || (file && !file->is_array())) return std::nullopt;
    if (!file) return std::vector<Adapter>{loopbackOnly()};
    std::vector<Adapter> list;
    for (const auto& item : *file)
      if (item.is_object()) list.push_back(parseAdapter(item));
    return list;
  }

 private:
  State state_;
};

}  // namespace

std::unique_ptr<INet> makeNet(State state) { return std::make_unique<Net>(std::move(state)); }

}  // namespace tavelo::agente::sim
