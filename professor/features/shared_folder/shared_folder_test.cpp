#include <gtest/gtest.h>

#include "professor/features/shared_folder/shared_folder.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

TEST(ApiCmd, ShareclearGoesToEveryConnectedNotebook) {
  Room<TestKernels> f;
  bool sharedEmptied = false;
  FeatureContext context(f.kernels);
  registerSharedFolder(context, [&] { sharedEmptied = true; });
  EXPECT_EQ(bodyOf(f.post("/api/cmd", R"({"t":"cmd","c":"shareclear","ids":["a1"]})")), "2");
  EXPECT_TRUE(sharedEmptied);
  EXPECT_EQ(f.written("a2"), (std::vector<std::string>{R"({"t":"cmd","c":"shareclear"})"}));
}


}  // namespace
