// The teacher's volume.
#include <gtest/gtest.h>

#include "agente/features/audio/volume.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(Desktop, VolumeIsClamped) {
  struct Case {
    std::int64_t in;
    int out;
  } cases[] = {{-5, 0}, {0, 0}, {42, 42}, {100, 100}, {250, 100}};
  for (const auto& c : cases) EXPECT_EQ(features::audio::clampPercent(c.in), c.out);
}

}  // namespace
}  // namespace tavelo::agente
