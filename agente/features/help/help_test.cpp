// The help request on the local channel.
#include "agente/features/help/help.h"

#include <gtest/gtest.h>

#include "agente/service/tests/service_fixture.h"

namespace tavelo::agente {
namespace {

TEST(HelpRequest, TellsWhetherTheTeacherWasReached) {
  ServiceFixture f(features::help::registerService);
  auto request = f.client();
  ASSERT_FALSE(request->write(ipc::Kind::help, ""));
  EXPECT_EQ(ServiceFixture::next(*request), R"(J{"t":"help"})") << "no console: not delivered (b absent)";
}

}  // namespace
}  // namespace tavelo::agente
