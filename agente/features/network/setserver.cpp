#include "agente/features/network/setserver.h"

#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente::features::network {

std::string withDefaultPort(const std::string& address) {
  std::string host, port;
  if (splitHostPort(address, host, port)) return address;
  if (address.find(':') != std::string::npos) return "[" + address + "]:8765";
  return address + ":8765";
}

bool hasControlCharacters(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

void rememberAnnouncedServer(RememberedAddresses& addresses, const std::string& announced) {
  const std::string value(trim(announced));
  if (value.empty()) return;
  if (hasControlCharacters(value)) {
    logging::logf("professor avisou um endereco com caracteres de controle; ignorado: %s", escapeForLog(value).c_str());
    return;
  }
  const std::string address = withDefaultPort(value);
  addresses.saveLastServer(addresses.cfgOrig(), address);
  addresses.addExtra(address);
  logging::logf("professor avisou o novo endereco: %s", escapeForLog(address).c_str());
}

}  // namespace tavelo::agente::features::network
