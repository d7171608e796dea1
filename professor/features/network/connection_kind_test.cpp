#include <gtest/gtest.h>

#include "professor/features/network/connection_kind.h"
#include "professor_console.h"

using namespace tavelo::professor;

TEST(ConnectionKind, CableBeatsWifiAndNothingActiveSaysNothing) {
  const ActiveAdapter cable{.wired = true, .ip = "192.168.0.10"};
  const ActiveAdapter cable2{.wired = true, .ip = "10.0.0.2"};
  const ActiveAdapter wifi{.wireless = true, .ip = "192.168.1.20"};
  const ActiveAdapter other{.ip = "172.16.0.3"};  // neither: a tunnel, a virtual switch
  struct Case {
    std::vector<ActiveAdapter> adapters;
    const char* expected;
  };
  const Case cases[] = {
      {{wifi, cable, cable2}, R"({"tipo":"cabo","ip":"192.168.0.10"})"},
      {{other, wifi}, R"({"tipo":"wifi","ip":"192.168.1.20"})"},
      {{other}, R"({"tipo":"","ip":""})"},
      {{}, R"({"tipo":"","ip":""})"},
  };
  for (const Case& c : cases) EXPECT_EQ(connectionKindJson(c.adapters), c.expected);
}

TEST(ConnectionKind, IsServedAsJsonFromTheSystemsAdapters) {
  TestConsole console;
  console.os.active = {{.wireless = true, .ip = "192.168.1.20"}};
  auto reply = console.get("/api/rede");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(bodyOf(reply), R"({"tipo":"wifi","ip":"192.168.1.20"})");
}
