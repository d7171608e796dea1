#include <gtest/gtest.h>

#include "professor/link/new_id_limit.h"

using namespace tavelo::professor;

namespace {

using Clock = NewIdLimit::SteadyClock;
using std::chrono::seconds;

struct Outcome {
  int admitted = 0;
  int logged = 0;  // refusals worth a log line
};

// Offers `count` new identifiers from ip at `at`.
Outcome admitMany(NewIdLimit& limit, const std::string& ip, int count, Clock::time_point at) {
  Outcome outcome;
  for (int i = 0; i < count; ++i) {
    const auto verdict = limit.admit(ip, at);
    outcome.admitted += verdict.admitted ? 1 : 0;
    outcome.logged += verdict.firstRefusal ? 1 : 0;
  }
  return outcome;
}

TEST(NewIdLimit, AWholeLabAtOnceThenASteadyRateWithRefusalsLoggedOncePerMinute) {
  NewIdLimit limit;
  const Clock::time_point start{};
  struct Step {
    seconds at;
    int offered, admitted, logged;
  };
  const Step steps[] = {
      {seconds(0), kNewIdsFirstAllowance + 5, kNewIdsFirstAllowance, 1},  // a lab at once, then refusals
      {seconds(30), 100, kNewIdsPerMinute / 2, 0},                         // a second's worth per second
      {seconds(61), 100, kNewIdsPerMinute / 2 + 1, 1},                    // a minute after the last log line
  };
  for (const auto& step : steps) {
    const Outcome outcome = admitMany(limit, "10.0.0.1", step.offered, start + step.at);
    EXPECT_EQ(outcome.admitted, step.admitted) << "at " << step.at.count() << " s";
    EXPECT_EQ(outcome.logged, step.logged) << "at " << step.at.count() << " s";
  }
  EXPECT_TRUE(limit.admit("10.0.0.2", start + seconds(61)).admitted) << "other addresses count apart";
}

TEST(NewIdLimit, TheAllowanceRefillsNoHigherThanALab) {
  NewIdLimit limit;
  const Clock::time_point start{};
  admitMany(limit, "10.0.0.1", kNewIdsFirstAllowance, start);
  EXPECT_EQ(admitMany(limit, "10.0.0.1", 2 * kNewIdsFirstAllowance, start + std::chrono::hours(24)).admitted, kNewIdsFirstAllowance);
}

TEST(NewIdLimit, ManyAddressesAreForgottenOnceTheirAllowanceIsWhole) {
  NewIdLimit limit;
  const Clock::time_point start{};
  admitMany(limit, "10.9.9.9", kNewIdsFirstAllowance, start);
  for (int i = 0; i < 5000; ++i) limit.admit("10.1." + std::to_string(i), start + seconds(1));
  EXPECT_EQ(admitMany(limit, "10.9.9.9", 10, start + seconds(1)).admitted, 1) << "a sweep keeps a used allowance";
  // Long enough for every allowance to be whole again: all of those are forgotten.
  const auto refilled = start + std::chrono::minutes(kNewIdsFirstAllowance / kNewIdsPerMinute + 2);
  for (int i = 0; i < 5000; ++i) limit.admit("10.2." + std::to_string(i), refilled);
  EXPECT_LE(limit.addresses(), 5001u);
  EXPECT_GE(limit.addresses(), 5000u) << "only the addresses with a used allowance are kept";
}

}  // namespace
