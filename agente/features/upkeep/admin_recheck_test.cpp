// The administrator re-check against the stand-in's session token (session.json): a change is
// kept, nothing else is, and the hellos after it see the re-checked answer.
#include "agente/features/upkeep/admin_recheck.h"

#include "agente/service/tests/service_fixture.h"

namespace tavelo::agente {
namespace {

using features::upkeep::recheckAdmin;

class AdminRecheck : public ::testing::Test {
 protected:
  ServiceFixture f{[](features::ServiceContext&) {}, /*isService=*/true};

  void session(const std::string& sid, bool admin) {
    ASSERT_FALSE(writeFileAtomic(f.dir.path() / "standin" / "session.json",
                                 R"({"session":1,"sid":")" + sid + R"(","user":"ana","admin":)" + (admin ? "true" : "false") + "}",
                                 kModePublic));
  }
  // A helper connects and says hello; answers once the service took it.
  std::unique_ptr<ipc::Conn> hello() {
    f.service->with([](ServiceState& s) { s.sid.clear(); });
    auto helper = f.helper(f.service->secret());
    EXPECT_EQ(ServiceFixture::next(*helper), R"(J{"t":"conn"})");
    EXPECT_FALSE(helper->write(ipc::Kind::json, R"({"t":"hello","user":"ana","adm":true})"));
    for (int i = 0; i < 150 && sid().empty(); ++i) std::this_thread::sleep_for(20ms);
    return helper;
  }
  bool adm() { return f.service->with([](ServiceState& s) { return s.adm; }); }
  std::string sid() { return f.service->with([](ServiceState& s) { return s.sid; }); }
  int lookups() {
    const std::string journal = f.journal();
    int n = 0;
    for (auto at = journal.find("\"sessionUser\""); at != std::string::npos; at = journal.find("\"sessionUser\"", at + 1)) ++n;
    return n;
  }
};

constexpr const char* kAna = "S-1-5-21-1-2-3-1001";

TEST_F(AdminRecheck, NobodyLoggedOnIsNeitherLookedUpNorReported) {
  session(kAna, true);
  EXPECT_FALSE(recheckAdmin(*f.service));
  EXPECT_EQ(lookups(), 0);
}

TEST_F(AdminRecheck, APromotionIsKeptAndLaterHellosSeeIt) {
  session(kAna, false);
  auto first = hello();
  ASSERT_EQ(sid(), kAna);
  EXPECT_FALSE(adm()) << "the token's answer, not the helper's";
  EXPECT_FALSE(recheckAdmin(*f.service)) << "no change, nothing to report";

  session(kAna, true);
  EXPECT_TRUE(recheckAdmin(*f.service));
  EXPECT_TRUE(adm());
  EXPECT_EQ(lookups(), 3) << "the hello's and one per re-check";

  auto second = hello();  // a fresh helper, the same user: the cached answer is the re-checked one
  EXPECT_TRUE(adm());
  EXPECT_EQ(lookups(), 3);

  session(kAna, false);
  EXPECT_TRUE(recheckAdmin(*f.service));
  EXPECT_FALSE(adm());
}

TEST_F(AdminRecheck, AnotherUserSinceTheHelloIsLeftToTheirHello) {
  session(kAna, false);
  auto helper = hello();
  session("S-1-5-21-1-2-3-1002", true);
  EXPECT_FALSE(recheckAdmin(*f.service));
  EXPECT_FALSE(adm());
  EXPECT_EQ(sid(), kAna);
}

}  // namespace
}  // namespace tavelo::agente
