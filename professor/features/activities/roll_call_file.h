#pragma once
// "chamada.json": today's roll-call answers, by notebook.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>

namespace tavelo::professor {

inline constexpr std::size_t kRollCallNameMax = 60, kRollCallGroupMax = 30;

struct RollCallEntry {
  std::string name;
  std::string group;
  std::int64_t at = 0;  // Unix seconds
};

// The stored form: {"<id>":{"nome","turma","em"},...}; the reading keeps entries of `today` only.
std::string formatRollCall(const std::map<std::string, RollCallEntry>& entries);
std::map<std::string, RollCallEntry> parseRollCall(std::string_view text, std::time_t today);

}  // namespace tavelo::professor
