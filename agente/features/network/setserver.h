#pragma once
// The console announcing its own address ("setserver"): remembered for the next start and added
// to the extra addresses; the running connection stays where it is.
#include <string>
#include <string_view>

#include "agente/service/addresses.h"

namespace tavelo::agente::features::network {

// The announced address with the default port added when it has none ("[v6]:8765" for IPv6).
std::string withDefaultPort(const std::string& address);
// Whether `text` holds an ASCII control character (tab and line breaks included).
bool hasControlCharacters(std::string_view text);
// Remembers a non-blank announced address; one with control characters is refused (logged,
// nothing saved).
void rememberAnnouncedServer(RememberedAddresses& addresses, const std::string& announced);

}  // namespace tavelo::agente::features::network
