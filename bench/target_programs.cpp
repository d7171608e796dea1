#include "bench/target_programs.h"

#include "base/files.h"

namespace tavelo::bench {

TargetPrograms::TargetPrograms(FlagSet& flags) {
  const std::filesystem::path here = executablePath().parent_path();
  console_ = (here / "../professor/professor").lexically_normal().string();
  sink_ = (here / "ws_sink").string();
  flags.addString("console", &console_, "the console executable");
  flags.addString("sink", &sink_, "the ws_sink executable");
}

}  // namespace tavelo::bench
