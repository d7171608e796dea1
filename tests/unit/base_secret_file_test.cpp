// Files holding secrets are left readable by their owner only.
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/secret_file.h"
#include "temp_dir.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;

TEST(SecretFile, IsTightenedTo0600OnlyWhenWider) {
  struct Case {
    int mode;
    int after;
  };
  for (const Case& c : {Case{0644, 0600}, Case{0640, 0600}, Case{0604, 0600}, Case{0666, 0600}, Case{0777, 0600},
                        Case{0600, 0600}, Case{0400, 0400}}) {
    TempDir dir;
    const fs::path file = dir.path() / "token.txt";
    ASSERT_FALSE(writeFileAtomic(file, "abc\n", c.mode));
    tightenSecretFile(file);
    EXPECT_EQ(static_cast<int>(fs::status(file).permissions()), c.after) << std::oct << c.mode;
    EXPECT_EQ(readFile(file), "abc\n");
  }
}

TEST(SecretFile, AMissingFileIsLeftAlone) {
  TempDir dir;
  tightenSecretFile(dir.path() / "token.txt");
  EXPECT_FALSE(fs::exists(dir.path() / "token.txt"));
}

}  // namespace
}  // namespace tavelo
