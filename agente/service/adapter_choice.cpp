#include "agente/service/adapter_choice.h"

#include "agente/platform/net.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente {

namespace {

bool isUsableAddress(const std::string& ip) {
  return !ip.starts_with("169.254.") && !ip.starts_with("127.") && !ip.empty();
}

bool canCarry(const Adapter& a) {
  if (!a.up || a.loopback) return false;
  for (const std::string& ip : a.ipv4)
    if (isUsableAddress(ip)) return true;
  return false;
}

}  // namespace

bool isWifiName(std::string_view name) {
  const std::string lower = toLower(name);
  for (const char* word : {"wi-fi", "wifi", "wireless", "wlan", "sem fio"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

std::vector<AdapterCandidate> dialCandidates(const std::vector<Adapter>& adapters) {
  std::vector<AdapterCandidate> wired, wireless;
  for (const Adapter& a : adapters)
    if (canCarry(a)) (isWifiName(a.name) ? wireless : wired).push_back({a.index, a.name});
  wired.insert(wired.end(), wireless.begin(), wireless.end());
  return wired;
}

std::string ifaceOf(const std::string& localIp, const std::vector<Adapter>& adapters) {
  for (const Adapter& a : adapters)
    for (const std::string& ip : a.ipv4)
      if (ip == localIp) return a.name;
  return {};
}

std::uint32_t AdapterChoice::interfaceFor(const std::vector<AdapterCandidate>& candidates) {
  std::lock_guard lock(mu_);
  if (!chosen_) {
    chosen_ = true;
    if (!candidates.empty() && !isWifiName(candidates.front().name)) choice_ = 1;
  }
  return choice_ >= 1 && choice_ <= candidates.size() ? candidates[choice_ - 1].index : 0;
}

void AdapterChoice::failed(const std::vector<AdapterCandidate>& candidates) {
  if (candidates.size() < 2) return;  // nothing to rotate
  std::size_t choice;
  {
    std::lock_guard lock(mu_);
    choice_ = (choice_ + 1) % (candidates.size() + 1);
    choice = choice_;
  }
  if (choice == 0)
    logging::logf("rede: proxima tentativa pela rota padrao do Windows");
  else
    logging::logf("rede: proxima tentativa forcando a placa \"%s\"", escapeForLog(candidates[choice - 1].name).c_str());
}

}  // namespace tavelo::agente
