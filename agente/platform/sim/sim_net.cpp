// adapters.json: [{"name", "index", "mac": "aa-bb-cc-dd-ee-ff", "up", "loopback", "wireless",
// "ipv4": [...], "gateways": [...]}], or null for "the system cannot list them". Without the
// file the machine has the loopback adapter only: the stand-in never invents real addresses.
//
// The stand-in never reaches a real network: it connects only inside 127.0.0.0/8 and resolves no
// names, unless every interface it can see is a loopback one (a network namespace a test made,
// with the test's addresses on its loopback interface).
#include <netdb.h>
#include <sys/socket.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "agente/platform/net.h"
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
  std::int64_t index = 0;
  if (json::readInt(item, "index", index) && index > 0 && index <= 0xffffffff) a.index = std::uint32_t(index);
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
  a.index = 1;
  a.up = true;
  a.loopback = true;
  a.ipv4 = {"127.0.0.1"};
  return a;
}

// Whether every network interface this process can see is a loopback one: a network namespace
// a test made holds only those, and nothing sent there can leave the machine.
bool onlyLoopbackInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool onlyLoopback = true;
  for (ifaddrs* i = list; i; i = i->ifa_next)
    if (!(i->ifa_flags & IFF_LOOPBACK)) onlyLoopback = false;
  freeifaddrs(list);
  return onlyLoopback;
}

bool isLoopbackAddress(const std::string& ip) {
  in_addr addr{};
  return ip == "::1" || (inet_pton(AF_INET, ip.c_str(), &addr) == 1 && (ntohl(addr.s_addr) >> 24) == 127);
}

std::vector<std::string> systemResolve(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<std::string> out;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return out;
  for (addrinfo* a = found; a; a = a->ai_next) {
    char text[INET_ADDRSTRLEN];
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.emplace_back(text);
  }
  freeaddrinfo(found);
  return out;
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

  std::vector<std::string> resolveIpv4(const std::string& name) override {
    if (!onlyLoopbackInterfaces()) return {};
    return systemResolve(name);
  }

  bool mayConnect(const std::string& ip) override { return isLoopbackAddress(ip) || onlyLoopbackInterfaces(); }

 private:
  State state_;
};

}  // namespace

std::unique_ptr<INet> makeNet(State state) { return std::make_unique<Net>(std::move(state)); }

}  // namespace tavelo::agente::sim
