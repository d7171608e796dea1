#include <gtest/gtest.h>

#include "professor/link/new_id_limit.h"

using namespace tavelo::professor;

namespace {

using Clock = NewIdLimit::SteadyClock;

TEST(NewIdLimit, AMinuteOfNewIdsPerAddressThenRefusalsLoggedOnceUntilTheMinuteEnds) {
  NewIdLimit limit;
  const Clock::time_point start{};
  for (int i = 0; i < kNewIdsPerMinute; ++i) ASSERT_TRUE(limit.admit("10.0.0.1", start + std::chrono::milliseconds(i)).admitted);
  const auto first = limit.admit("10.0.0.1", start + std::chrono::seconds(30));
  EXPECT_FALSE(first.admitted);
  EXPECT_TRUE(first.firstRefusal);
  const auto second = limit.admit("10.0.0.1", start + std::chrono::seconds(59));
  EXPECT_FALSE(second.admitted);
  EXPECT_FALSE(second.firstRefusal);
  EXPECT_TRUE(limit.admit("10.0.0.2", start + std::chrono::seconds(30)).admitted) << "other addresses count apart";
  EXPECT_TRUE(limit.admit("10.0.0.1", start + std::chrono::seconds(60)).admitted) << "a new minute starts afresh";
}

TEST(NewIdLimit, ManyAddressesAreForgottenOnceTheirMinuteIsOver) {
  NewIdLimit limit;
  const Clock::time_point start{};
  for (int i = 0; i < kNewIdsPerMinute; ++i) limit.admit("10.9.9.9", start);
  for (int i = 0; i < 5000; ++i) limit.admit("10.1." + std::to_string(i), start + std::chrono::seconds(1));
  EXPECT_FALSE(limit.admit("10.9.9.9", start + std::chrono::seconds(2)).admitted) << "a sweep keeps a current minute";
  for (int i = 0; i < 5000; ++i) limit.admit("10.2." + std::to_string(i), start + std::chrono::minutes(2));
  EXPECT_EQ(limit.addresses(), 5000u) << "only the addresses of the current minute are kept";
}

}  // namespace
