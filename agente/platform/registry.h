#pragma once
// The system's registry of keys and values; "not found" is told apart from other errors.
#include <cstdint>
#include <string>
#include <vector>

namespace tavelo::agente {

enum class Hive { localMachine, currentUser, users };

struct RegResult {
  bool ok = false;
  bool notFound = false;  // the key or value does not exist (distinct from other errors)
  std::string error;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;
  virtual RegResult getString(Hive hive, const std::string& key, const std::string& name, std::string& out) = 0;
  virtual RegResult getDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t& out) = 0;
  // Creates missing keys.
  virtual RegResult setString(Hive hive, const std::string& key, const std::string& name, const std::string& value) = 0;
  virtual RegResult setDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t value) = 0;
  // A text the reader expands (%USERPROFILE% and the like); a plain text where no such type exists.
  virtual RegResult setExpandString(Hive hive, const std::string& key, const std::string& name, const std::string& value) {
    return setString(hive, key, name, value);
  }
  virtual RegResult deleteValue(Hive hive, const std::string& key, const std::string& name) = 0;
  virtual RegResult subkeys(Hive hive, const std::string& key, std::vector<std::string>& out) = 0;
  virtual RegResult valueNames(Hive hive, const std::string& key, std::vector<std::string>& out) = 0;
  virtual RegResult deleteTree(Hive hive, const std::string& key) = 0;
};

}  // namespace tavelo::agente
