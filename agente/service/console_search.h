#pragma once
// Finding the console when its address stops answering: first by the computer's name, then by
// probing every host of the /24 networks the agent knows of. Only a console that holds the pinned
// certificate counts (the probe checks it); nothing else is sent to what answers.
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "agente/platform/net.h"

namespace tavelo::agente {

// Whether a console holding the pinned certificate answers at "ip:port".
using ConsoleProbe = std::function<bool(const std::string& address)>;

inline constexpr int kProbesInFlight = 48;

// "a.b.c." for an IPv4 address (also in its IPv6-mapped form), naming its /24 network; nothing for
// link-local, IPv6 or anything that is not an address.
std::optional<std::string> prefixOf(const std::string& address);
// The prefixes of the extra list's entries (an address, optionally "/" and a mask); names give none.
std::set<std::string> extraPrefixes(const std::vector<std::string>& extraList);

// Probes host numbers 1 to 254 of every prefix at `port`, kProbesInFlight at a time; the first
// address that answers, or empty when none did or the stop signal came.
std::string scanPrefixes(const std::set<std::string>& prefixes, const std::string& port, std::stop_token stop,
                         const ConsoleProbe& probe);

// What the search starts from.
struct SearchInputs {
  std::string server;                    // the address in use
  std::string cfgOrig;                   // the address as configured
  std::string hostName;                  // the console computer's name; empty: no search by name
  std::vector<std::string> lastLines;    // the lines of "server.last"
  std::vector<std::string> extraList;
  std::vector<Adapter> adapters;
};

struct SearchTools {
  std::function<std::vector<std::string>(const std::string& name)> resolve;
  ConsoleProbe probe;
};

// The search: by name, then the known networks (stage 3), the extra list's (stage 4) and this
// notebook's own adapters' (stage 5). Returns "ip:port" or empty.
std::string discover(const SearchInputs& in, const SearchTools& tools, std::stop_token stop);

}  // namespace tavelo::agente
