#pragma once
// The two programs every tool here measures side by side: the console and the TLS sink, by
// default the ones built beside the tool; -console and -sink name others.
#include <filesystem>
#include <string>

#include "base/flags.h"

namespace tavelo::bench {

class TargetPrograms {
 public:
  // Adds -console and -sink to `flags`, which must be parsed while this object lives.
  explicit TargetPrograms(FlagSet& flags);

  std::filesystem::path console() const { return console_; }
  std::filesystem::path sink() const { return sink_; }

 private:
  std::string console_, sink_;
};

}  // namespace tavelo::bench
