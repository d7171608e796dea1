#pragma once
// Key paths as both backends read them: backslash separated, empty parts (doubled, leading or
// trailing backslashes) ignored.
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::agente {

std::vector<std::string> keyParts(std::string_view key);
// The parts joined by single backslashes; empty for a hive's root.
std::string normalizeKey(std::string_view key);

}  // namespace tavelo::agente
