// The help request on the local channel.
#include "agente/features/help/help.h"
#include "agente/features/help/help_request.h"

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

// The student started it from a shortcut: what they see is the toast, not a line on a console.
TEST(HelpRequest, ShowsTheOutcomeAsAToast) {
  ServiceFixture f(features::help::registerService);
  EXPECT_EQ(features::help::runHelpRequest(f.owned->platform()), 1) << "no console: not delivered";
  const std::string journal = f.journal();
  EXPECT_NE(journal.find(R"("mostrada")"), std::string::npos) << journal;
  EXPECT_NE(journal.find("avisar o professor"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Levante a m"), std::string::npos) << journal;
}

}  // namespace
}  // namespace tavelo::agente
