#include "bench/scratch_dir.h"

#include <stdlib.h>

namespace tavelo::bench {

ScratchDir::ScratchDir(bool keep) : keep_(keep) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "tavelo-bench-XXXXXX").string();
  if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (path_.empty() || keep_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tavelo::bench
