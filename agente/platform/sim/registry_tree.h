#pragma once
// The stand-in registry as a JSON tree (registry.json):
//   {"HKLM": <key>, "HKCU": <key>, "HKU": <key>}
//   <key> = {"values": {<name>: {"type": "dword" | "sz" | "expand_sz", "value": <number | text>}},
//            "keys": {<name>: <key>}}
// Key and value names keep the case they were created with and compare without regard to
// case, as on Windows (ASCII letters only; the agent's names are ASCII).
#include <string>
#include <string_view>
#include <vector>

#include "agente/platform/registry.h"
#include "base/json.h"

namespace tavelo::agente::sim::regtree {

using json::Json;

const char* hiveName(Hive hive);

// The member of `object` whose name matches without regard to case; nullptr when none.
Json* findMember(Json& object, std::string_view name);

// The key node, or nullptr when it (or a parent) does not exist.
Json* findKey(Json& root, Hive hive, std::string_view key);
// The key node, created with its missing parents.
Json& createKey(Json& root, Hive hive, std::string_view key);

// The value's node inside a key node, or nullptr.
Json* findValue(Json& keyNode, std::string_view name);
// Sets a value, replacing one of the same name in any letter case.
void setValue(Json& keyNode, std::string_view name, Json valueNode);
// Removes a value or a subkey; false when there was none.
bool eraseValue(Json& keyNode, std::string_view name);
bool eraseKey(Json& root, Hive hive, std::string_view key);

// Names of the direct subkeys, sorted without regard to case like Windows lists them.
std::vector<std::string> subkeyNames(const Json& keyNode);
// Names of the values, in the same order.
std::vector<std::string> valueNames(const Json& keyNode);

}  // namespace tavelo::agente::sim::regtree
