// Clock and random source, the same expectations for every backend.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "agente/platform/clock.h"
#include "agente/platform/random.h"
#include "agente/platform/tests/contract_target.h"

namespace tavelo::agente::contract {
namespace {

using namespace std::chrono_literals;

TEST(ClockContract, SleepOrStopRunsItsCourseOrEndsAtTheStopRequest) {
  auto target = makeContractTarget();
  IClock& clock = target->platform().clock;

  std::stop_source idle;
  auto start = clock.steadyNow();
  EXPECT_TRUE(clock.sleepOrStop(idle.get_token(), 50ms));
  EXPECT_GE(clock.steadyNow() - start, 50ms);

  std::stop_source stopper;
  std::jthread requester([&] {
    std::this_thread::sleep_for(50ms);
    stopper.request_stop();
  });
  start = clock.steadyNow();
  EXPECT_FALSE(clock.sleepOrStop(stopper.get_token(), 30s));
  EXPECT_LT(clock.steadyNow() - start, 10s);

  EXPECT_FALSE(clock.sleepOrStop(stopper.get_token(), 30s)) << "an already stopped token returns at once";
}

TEST(RandomContract, GivesTheAskedNumberOfUnpredictableBytes) {
  auto target = makeContractTarget();
  IRandom& random = target->platform().random;
  EXPECT_EQ(random.bytes(0), "");
  std::set<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    auto bytes = random.bytes(32);
    EXPECT_EQ(bytes.size(), 32u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace tavelo::agente::contract
