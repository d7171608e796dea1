#pragma once
// A number given on the tool's command line, checked against its range: a bad one ends the tool
// with the usage, as a misspelt option does.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/flags.h"

namespace tavelo::bench {

// A whole number within [low, high] or a decimal within it; exits with the usage otherwise.
template <class T>
T boundedFlag(const FlagSet& flags, const char* program, const char* name, const std::string& text, T low, T high) {
  T value{};
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (err != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    std::cerr << program << ": -" << name << " must be between " << low << " and " << high << ", not \"" << text
              << "\"\n";
    flags.printUsage(std::cerr);
    std::exit(2);
  }
  return value;
}

}  // namespace tavelo::bench
