// Stores and messages are read with the tolerant readers: a member of the wrong type is refused,
// a missing or null one leaves the value alone, keys match exactly first and then without case.
// What parses must also be written back by the store writer and read again unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/strings.h"
#include "check.h"

namespace {

using tavelo::json::Json;

// The keys a reader asks for: the message fields and spellings of the object's own keys.
std::vector<std::string> keysToTry(const Json& object) {
  std::vector<std::string> keys = {"t", "id", "Host", "MACS", "sw", "x", "list", "text", ""};
  std::size_t taken = 0;
  for (auto it = object.begin(); it != object.end() && taken < 4; ++it, ++taken) {
    keys.push_back(it.key());
    keys.push_back(tavelo::toUpper(it.key()));
    keys.push_back(tavelo::toLower(it.key()));
  }
  return keys;
}

void checkMember(const Json& object, const std::string& key) {
  const Json* found = tavelo::json::member(object, key);
  const auto exact = object.find(key);
  if (exact != object.end()) {
    FUZZ_CHECK(found == &*exact);
  } else if (found) {
    bool belongs = false;
    for (auto it = object.begin(); it != object.end(); ++it)
      if (&it.value() == found) belongs = tavelo::iequals(it.key(), key);
    FUZZ_CHECK(belongs);
  }
}

// A reader either succeeds with the member's value, succeeds leaving `out` alone (missing or
// null), or fails leaving `out` alone (wrong type).
template <typename T, typename Read>
void checkReader(const Json& object, const std::string& key, Read read, bool fits, const T& sentinel) {
  const Json* v = tavelo::json::member(object, key);
  T out = sentinel;
  const bool ok = read(object, key, out);
  if (!v || v->is_null()) {
    FUZZ_CHECK(ok && out == sentinel);
  } else if (!ok) {
    FUZZ_CHECK(!fits && out == sentinel);
  } else {
    FUZZ_CHECK(fits && Json(out) == *v);
  }
}

void checkReaders(const Json& object, const std::string& key) {
  using namespace tavelo::json;
  const Json* v = member(object, key);
  const bool stringList = v && v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_string(); });
  const bool signedInt = v && (v->is_number_integer() && (!v->is_number_unsigned() || v->get<std::uint64_t>() <= INT64_MAX));
  checkReader<std::string>(object, key, readString, v && v->is_string(), "sentinel");
  checkReader<std::int64_t>(object, key, readInt, signedInt, -12345);
  checkReader<bool>(object, key, readBool, v && v->is_boolean(), true);
  checkReader<std::vector<std::string>>(object, key, readStringList, stringList, {"sentinel"});
  // Doubles: an integer member reads as its nearest double, so compare after conversion.
  double d = -0.5;
  const bool ok = readDouble(object, key, d);
  if (!v || v->is_null()) FUZZ_CHECK(ok && d == -0.5);
  else FUZZ_CHECK(ok == v->is_number() && (ok ? d == v->get<double>() : d == -0.5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = tavelo::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;

  // What a store writes from what it read reads back the same.
  const auto rewritten = tavelo::json::parse(tavelo::json::dumpIndented(*parsed));
  FUZZ_CHECK(rewritten && *rewritten == *parsed);

  if (!parsed->is_object()) {
    FUZZ_CHECK(tavelo::json::member(*parsed, "t") == nullptr);
    return 0;
  }
  for (const std::string& key : keysToTry(*parsed)) {
    checkMember(*parsed, key);
    checkReaders(*parsed, key);
  }
  return 0;
}
