#include "base/flags.h"

#include <algorithm>
#include <iostream>

#include "base/strings.h"

namespace tavelo {

namespace {

bool parseBool(const std::string& text, bool& out) {
  static const char* const yes[] = {"1", "t", "T", "true", "TRUE", "True"};
  static const char* const no[] = {"0", "f", "F", "false", "FALSE", "False"};
  for (const char* y : yes)
    if (text == y) return out = true, true;
  for (const char* n : no)
    if (text == n) return out = false, true;
  return false;
}

}  // namespace

void FlagSet::addString(const std::string& name, std::string* target, const std::string& help) {
  flags_.push_back({name, help, false, *target, [target](const std::string& v) {
                      *target = v;
                      return true;
                    }});
}

void FlagSet::addBool(const std::string& name, bool* target, const std::string& help) {
  flags_.push_back({name, help, true, *target ? "true" : "false",
                    [target](const std::string& v) { return parseBool(v, *target); }});
}

void FlagSet::addInt(const std::string& name, std::int64_t* target, std::int64_t min, std::int64_t max,
                     const std::string& help) {
  flags_.push_back({name, help, false, std::to_string(*target), [target, min, max](const std::string& v) {
                      auto parsed = parseInt(v);
                      if (!parsed || *parsed < min || *parsed > max) return false;
                      *target = *parsed;
                      return true;
                    }});
}

const FlagSet::Flag* FlagSet::find(const std::string& name) const {
  for (const Flag& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

FlagSet::Outcome FlagSet::parse(const std::vector<std::string>& args, std::string& error) {
  rest_.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      rest_.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      return Outcome::ok;
    }
    std::size_t dashes = arg[1] == '-' ? 2 : 1;
    if (dashes == 2 && arg.size() == 2) {  // "--" ends the options
      rest_.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      return Outcome::ok;
    }
    std::string body = arg.substr(dashes);
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      error = "bad flag syntax: " + arg;
      return Outcome::error;
    }
    std::size_t eq = body.find('=');
    std::string name = body.substr(0, eq);
    if (name == "h" || name == "help") {
      if (!find(name)) return Outcome::help;
    }
    const Flag* flag = find(name);
    if (!flag) {
      error = "flag provided but not defined: -" + name;
      return Outcome::error;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = body.substr(eq + 1);
    } else if (flag->isBool) {
      value = "true";
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "flag needs an argument: -" + name;
      return Outcome::error;
    }
    if (!flag->set(value)) {
      error = "invalid value \"" + value + "\" for flag -" + name;
      return Outcome::error;
    }
  }
  return Outcome::ok;
}

void FlagSet::parseOrExit(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  switch (parse(args, error)) {
    case Outcome::ok:
      return;
    case Outcome::help:
      printUsage(std::cerr);
      std::exit(0);
    case Outcome::error:
      std::cerr << error << "\n";
      printUsage(std::cerr);
      std::exit(2);
  }
}

void FlagSet::printUsage(std::ostream& out) const {
  std::vector<const Flag*> sorted;
  for (const Flag& f : flags_) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  out << "Usage of " << program_ << ":\n";
  for (const Flag* f : sorted) {
    out << "  -" << f->name << (f->isBool ? "" : " string") << "\n    \t" << f->help;
    if (!f->isBool && !f->defaultText.empty()) out << " (default \"" << f->defaultText << "\")";
    out << "\n";
  }
}

}  // namespace tavelo
