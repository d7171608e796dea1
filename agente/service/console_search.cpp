#include "agente/service/console_search.h"

#include <array>
#include <mutex>
#include <thread>

#include "agente/platform/net.h"
#include "agente/service/addresses.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente {

namespace {

constexpr const char* kDefaultPort = "8765";

// The four numbers of a dotted IPv4 address.
std::optional<std::array<int, 4>> ipv4Parts(std::string_view text) {
  constexpr std::string_view kMapped = "::ffff:";
  if (text.size() > kMapped.size() && toLower(text.substr(0, kMapped.size())) == kMapped) text.remove_prefix(kMapped.size());
  const auto parts = split(std::string(text), '.');
  if (parts.size() != 4) return std::nullopt;
  std::array<int, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto n = parseInt(parts[i]);
    const bool leadingZero = parts[i].size() > 1 && parts[i][0] == '0';
    if (!n || *n < 0 || *n > 255 || parts[i].size() > 3 || leadingZero) return std::nullopt;
    out[i] = int(*n);
  }
  return out;
}

// The host part of "host:port" or of a bare host.
std::string hostOf(const std::string& address) {
  std::string host, port;
  return splitHostPort(address, host, port) ? host : address;
}

std::string portOf(const std::string& address) {
  std::string host, port;
  return splitHostPort(address, host, port) && !port.empty() ? port : kDefaultPort;
}

void addPrefixOf(const std::string& address, std::set<std::string>& into) {
  if (auto prefix = prefixOf(hostOf(address))) into.insert(*prefix);
}

std::set<std::string> knownPrefixes(const SearchInputs& in) {
  std::set<std::string> known;
  addPrefixOf(in.server, known);
  addPrefixOf(in.cfgOrig, known);
  for (const std::string& line : in.lastLines)
    if (!trim(line).empty()) addPrefixOf(std::string(trim(line)), known);
  return known;
}

std::set<std::string> localPrefixes(const std::vector<Adapter>& adapters) {
  std::set<std::string> local;
  for (const Adapter& a : adapters)
    if (a.up && !a.loopback)
      for (const std::string& ip : a.ipv4) addPrefixOf(ip, local);
  return local;
}

std::set<std::string> without(std::set<std::string> from, const std::set<std::string>& taken) {
  for (const std::string& prefix : taken) from.erase(prefix);
  return from;
}

std::string byName(const SearchInputs& in, const SearchTools& tools, const std::string& port) {
  if (in.hostName.empty()) return {};
  logging::logf("procurando o professor pelo nome \"%s\"...", escapeForLog(in.hostName).c_str());
  for (const std::string& ip : tools.resolve(in.hostName)) {
    const std::string address = ip + ":" + port;
    if (tools.probe(address)) {
      logging::logf("professor achado pelo nome em %s", address.c_str());
      return address;
    }
  }
  return {};
}

// The candidates of a scan, handed out one at a time to the probing threads.
class Candidates {
 public:
  Candidates(const std::set<std::string>& prefixes, const std::string& port) {
    for (const std::string& prefix : prefixes)
      for (int host = 1; host <= 254; ++host) list_.push_back(prefix + std::to_string(host) + ":" + port);
  }
  std::optional<std::string> next() {
    std::lock_guard lock(mu_);
    if (ended_ || next_ >= list_.size()) return std::nullopt;
    return list_[next_++];
  }
  // The first address offered wins; later ones are dropped.
  void offer(const std::string& address) {
    std::lock_guard lock(mu_);
    if (!ended_) found_ = address;
    ended_ = true;
  }
  std::string found() {
    std::lock_guard lock(mu_);
    return found_;
  }

 private:
  std::mutex mu_;
  std::vector<std::string> list_;
  std::size_t next_ = 0;
  bool ended_ = false;
  std::string found_;
};

}  // namespace

std::optional<std::string> prefixOf(const std::string& address) {
  const auto parts = ipv4Parts(trim(address));
  if (!parts || ((*parts)[0] == 169 && (*parts)[1] == 254)) return std::nullopt;
  return std::to_string((*parts)[0]) + "." + std::to_string((*parts)[1]) + "." + std::to_string((*parts)[2]) + ".";
}

std::set<std::string> extraPrefixes(const std::vector<std::string>& extraList) {
  std::set<std::string> prefixes;
  for (const std::string& entry : extraList)
    if (auto prefix = prefixOf(std::string(trim(entry.substr(0, entry.find('/')))))) prefixes.insert(*prefix);
  return prefixes;
}

std::string scanPrefixes(const std::set<std::string>& prefixes, const std::string& port, std::stop_token stop,
                         const ConsoleProbe& probe) {
  Candidates candidates(prefixes, port);
  {
    std::vector<std::jthread> probers;
    for (int i = 0; i < kProbesInFlight; ++i)
      probers.emplace_back([&] {
        while (!stop.stop_requested()) {
          auto address = candidates.next();
          if (!address) return;
          if (probe(*address)) candidates.offer(*address);
        }
      });
  }  // a prober in the middle of a probe finishes it (its time limit bounds the wait)
  return candidates.found();
}

std::string discover(const SearchInputs& in, const SearchTools& tools, std::stop_token stop) {
  const std::string port = portOf(in.server);
  if (std::string found = byName(in, tools, port); !found.empty()) return found;
  const std::set<std::string> known = knownPrefixes(in);
  const std::set<std::string> local = without(localPrefixes(in.adapters), known);
  std::set<std::string> taken = known;
  taken.insert(local.begin(), local.end());
  const std::set<std::string> extra = without(extraPrefixes(in.extraList), taken);
  const std::pair<int, const std::set<std::string>*> stages[] = {{3, &known}, {4, &extra}, {5, &local}};
  for (const auto& [stage, prefixes] : stages) {
    if (prefixes->empty() || stop.stop_requested()) continue;
    logging::logf("procurando o professor na rede, etapa %d (porta %s)...", stage, port.c_str());
    if (std::string found = scanPrefixes(*prefixes, port, stop, tools.probe); !found.empty()) return found;
  }
  return {};
}

}  // namespace tavelo::agente
