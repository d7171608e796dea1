#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/features/notebooks/display_names.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

TEST(DisplayNames, FallBackToTheHostAndSurviveADamagedFile) {
  TempDir dir;
  DisplayNames names(dir.path() / "nomes.json");
  names.set("a", "Mesa 1");
  names.set("b", "");
  EXPECT_EQ(names.displayName("a", "pc1"), "Mesa 1");
  EXPECT_EQ(names.displayName("b", "pc2"), "pc2");
  names.save();
  EXPECT_EQ(readFile(dir.path() / "nomes.json"), "{\n  \"a\": \"Mesa 1\"\n}");

  DisplayNames reread(dir.path() / "nomes.json");
  reread.load();
  EXPECT_EQ(reread.displayName("a", "pc1"), "Mesa 1");
  ASSERT_FALSE(writeFileAtomic(dir.path() / "nomes.json", "{quebrado", kModePublic));
  reread.load();
  EXPECT_EQ(reread.displayName("a", "pc1"), "Mesa 1");
}

}  // namespace
