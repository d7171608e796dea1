#pragma once
// Command-line options in the single-dash style: "-name=value", "-name value", and a bare
// "-name" for booleans ("-name=false" turns one off). "--name" is read like "-name".
// Parsing stops at "--" or at the first argument that is not an option.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tavelo {

class FlagSet {
 public:
  explicit FlagSet(std::string program) : program_(std::move(program)) {}

  void addString(const std::string& name, std::string* target, const std::string& help);
  void addBool(const std::string& name, bool* target, const std::string& help);
  // A decimal integer from `min` to `max`; anything else is a usage error.
  void addInt(const std::string& name, std::int64_t* target, std::int64_t min, std::int64_t max, const std::string& help);

  enum class Outcome { ok, help, error };
  // On error, `error` describes the problem. Targets keep their defaults unless set.
  Outcome parse(const std::vector<std::string>& args, std::string& error);
  // Parses argv; on a problem writes the usage to standard error and exits (2, or 0 for -h).
  void parseOrExit(int argc, char** argv);
  void printUsage(std::ostream& out) const;
  // Arguments left after the options.
  const std::vector<std::string>& rest() const { return rest_; }

 private:
  struct Flag {
    std::string name;
    std::string help;
    bool isBool;
    std::string defaultText;
    std::function<bool(const std::string&)> set;
  };
  const Flag* find(const std::string& name) const;

  std::string program_;
  std::vector<Flag> flags_;
  std::vector<std::string> rest_;
};

}  // namespace tavelo
