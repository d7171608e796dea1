// The console's address announcements.
#include <gtest/gtest.h>

#include "agente/features/network/setserver.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(SetServer, AddsTheDefaultPortWhereNeeded) {
  EXPECT_EQ(features::network::withDefaultPort("192.168.0.5"), "192.168.0.5:8765");
  EXPECT_EQ(features::network::withDefaultPort("fe80::1"), "[fe80::1]:8765");
  EXPECT_EQ(features::network::withDefaultPort("prof.escola:9000"), "prof.escola:9000");
  EXPECT_EQ(features::network::withDefaultPort("[::1]:8765"), "[::1]:8765");
}

}  // namespace
}  // namespace tavelo::agente
