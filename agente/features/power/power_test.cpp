// Power commands: the warning first, the action 3.5 s later.
#include "agente/features/power/power.h"

#include <gtest/gtest.h>

#include "agente/service/tests/service_fixture.h"

namespace tavelo::agente {
namespace {

TEST(Power, WarnsThenRestartsEvenWithoutAHelper) {
  ServiceFixture f(features::power::registerService);
  auto helper = f.helper(f.service->secret());
  EXPECT_EQ(ServiceFixture::next(*helper), R"(J{"t":"conn"})");
  const auto start = std::chrono::steady_clock::now();
  f.service->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"restart"})");
  EXPECT_EQ(ServiceFixture::next(*helper), R"(J{"t":"cmd","c":"toast","k":"restart"})");
  EXPECT_EQ(f.journal().find("\"shutdown\""), std::string::npos) << "not before the warning had its time";
  while (f.journal().find("\"shutdown\"") == std::string::npos && std::chrono::steady_clock::now() - start < 6s)
    std::this_thread::sleep_for(50ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3400ms);
  EXPECT_NE(f.journal().find(R"("program":"shutdown","args":["/r","/t","0","/f"])"), std::string::npos) << f.journal();
}

}  // namespace
}  // namespace tavelo::agente
