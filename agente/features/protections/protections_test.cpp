// The policy engine on the stand-in with a fake clock: the stored state, releases and their end,
// the toasts, one application at a time, and the release by password.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "agente/features/protections/password_check.h"
#include "agente/features/protections/password_gate.h"
#include "agente/features/protections/policy_engine.h"
#include "agente/features/protections/protection_steps.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/crypto.h"
#include "base/files.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace tavelo::agente::features::protections;
using namespace std::chrono_literals;

namespace {

class FakeClock final : public IClock {
 public:
  std::chrono::system_clock::time_point now() override { return wall; }
  std::chrono::steady_clock::time_point steadyNow() override { return steady; }
  bool sleepOrStop(std::stop_token, std::chrono::milliseconds) override { return false; }
  void advance(std::chrono::seconds d) {
    wall += d;
    steady += d;
  }

  std::chrono::system_clock::time_point wall{std::chrono::seconds(1'800'000'000)};
  std::chrono::steady_clock::time_point steady{};
};

// Counts registry writes in flight: two applications at once would show as 2.
class WatchedRegistry final : public IRegistry {
 public:
  explicit WatchedRegistry(IRegistry& inner) : inner_(inner) {}
  RegResult getString(Hive h, const std::string& k, const std::string& n, std::string& o) override { return inner_.getString(h, k, n, o); }
  RegResult getDword(Hive h, const std::string& k, const std::string& n, std::uint32_t& o) override { return inner_.getDword(h, k, n, o); }
  RegResult setString(Hive h, const std::string& k, const std::string& n, const std::string& v) override {
    return watch([&] { return inner_.setString(h, k, n, v); });
  }
  RegResult setDword(Hive h, const std::string& k, const std::string& n, std::uint32_t v) override {
    return watch([&] { return inner_.setDword(h, k, n, v); });
  }
  RegResult deleteValue(Hive h, const std::string& k, const std::string& n) override {
    return watch([&] { return inner_.deleteValue(h, k, n); });
  }
  RegResult subkeys(Hive h, const std::string& k, std::vector<std::string>& o) override { return inner_.subkeys(h, k, o); }
  RegResult valueNames(Hive h, const std::string& k, std::vector<std::string>& o) override { return inner_.valueNames(h, k, o); }
  RegResult deleteTree(Hive h, const std::string& k) override { return watch([&] { return inner_.deleteTree(h, k); }); }

  std::atomic<int> most{0};

 private:
  template <class F>
  RegResult watch(F&& f) {
    const int now = ++inFlight_;
    most = std::max(most.load(), now);
    RegResult r = f();
    --inFlight_;
    return r;
  }
  IRegistry& inner_;
  std::atomic<int> inFlight_{0};
};

class PolicyEngineTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path() / "standin");
  Platform& sim = owned->platform();
  FakeClock clock;
  WatchedRegistry registry{sim.registry};
  Platform p{clock,      sim.random, sim.host,  sim.accounts, sim.processes, sim.service, sim.sessions, registry,
             sim.net,    sim.screen, sim.audio, sim.input,    sim.windows,   sim.shell,   sim.ui};
  std::vector<std::string> toasts;
  std::vector<proto::PolicyReport> reports;
  std::unique_ptr<PolicyEngine> engine = makeEngine();

  std::unique_ptr<PolicyEngine> makeEngine() {
    return std::make_unique<PolicyEngine>(p, tmp.path(), PolicyOutputs{
        .report = [this](const proto::PolicyReport& r) { reports.push_back(r); },
        .toast = [this](const std::string& key, const std::string& parameter) { toasts.push_back(key + " " + parameter); },
        .refreshShell = [] {},
    });
  }
  void start() {
    engine->load();
    engine->apply("inicio do servico");
  }
  Items locked() { return lockedNow(sim.registry, engine->largeDownloads()); }
  std::int64_t unixNow() { return std::chrono::duration_cast<std::chrono::seconds>(clock.wall.time_since_epoch()).count(); }
  std::filesystem::path stateFile() { return tmp.path() / kPolicyFile; }
};

TEST_F(PolicyEngineTest, WithoutAStateFileTheDefaultsLockAndAreStored) {
  start();
  EXPECT_EQ(locked(), defaultItems());
  auto stored = parsePolicyState(readFile(stateFile()).value_or(""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->v, 2);
  EXPECT_EQ(stored->items, normaliseItems(defaultItems()));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (proto::PolicyReport{defaultItems(), 0, true, 0}));
}

TEST_F(PolicyEngineTest, StoredFilesAreReadMigratedOrSetAside) {
  struct Case {
    std::string name, text;
    Items items;
    bool setAside;
  };
  const std::vector<Case> cases{
      {"version 1 gains usb", R"({"items":["store","camera"],"until":1900000000})", {"camera", "store", "usb"}, false},
      {"version 1, empty stays empty", R"({"items":[]})", {}, false},
      {"version 2 kept", R"({"items":["cmd"],"v":2})", {"cmd"}, false},
      {"damaged keeps the locks on", "{\"items\":[\"cmd\"", normaliseItems(defaultItems()), true},
      {"not a list keeps the locks on", R"({"items":"none","v":2})", normaliseItems(defaultItems()), true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(stateFile().string() + ".bad");
    ASSERT_FALSE(writeFileAtomic(stateFile(), c.text, kModePublic));
    engine->load();
    PolicyState state = engine->state();
    EXPECT_EQ(state.items, c.items) << c.name;
    EXPECT_EQ(state.until, 0) << c.name << ": a service start ends a release";
    EXPECT_EQ(readFile(stateFile().string() + ".bad").has_value(), c.setAside) << c.name;
    EXPECT_EQ(parsePolicyState(readFile(stateFile()).value_or(""))->items, c.items) << c.name;
  }
}

TEST_F(PolicyEngineTest, TheSameItemsAgainOnlyReport) {
  start();
  engine->setItems("cmd,usb");
  EXPECT_EQ(locked(), (Items{"cmd", "usb"}));
  const auto journal = readFile(tmp.path() / "standin" / "journal.jsonl").value_or("");
  const std::size_t before = reports.size();
  engine->setItems(" USB ,cmd,teclado");
  EXPECT_EQ(readFile(tmp.path() / "standin" / "journal.jsonl").value_or(""), journal);
  EXPECT_EQ(reports.size(), before + 1);
  engine->setItems("none");
  EXPECT_TRUE(locked().empty());
  EXPECT_FALSE(reports.back().on);
}

TEST_F(PolicyEngineTest, ReleasesAreClampedAndEndByThemselves) {
  start();
  struct Case {
    std::int64_t asked, minutes;
  };
  for (const Case c : {Case{0, 15}, Case{500, 120}, Case{30, 30}}) {
    toasts.clear();
    engine->release(c.asked, "teste");
    EXPECT_EQ(engine->state().until, unixNow() + c.minutes * 60) << c.asked;
    EXPECT_EQ(toasts, (std::vector<std::string>{"pol_released " + std::to_string(c.minutes)}));
    EXPECT_EQ(locked(), Items{"exec"}) << "the program rules stay through a release";
    EXPECT_EQ(reports.back().releasedUntil, unixNow() + c.minutes * 60);
  }
  toasts.clear();
  engine->releaseUsb(10);
  clock.advance(120min);
  engine->checkExpiry();
  EXPECT_EQ(toasts, (std::vector<std::string>{"usb_released 10", "pol_locked "})) << "both ended: one toast";
  EXPECT_EQ(locked(), defaultItems());
  EXPECT_EQ(engine->state().until, 0);
  EXPECT_EQ(engine->state().usbUntil, 0);
}

TEST_F(PolicyEngineTest, UsbReleaseLiftsOnlyUsbAndOnlyWhenItIsLocked) {
  start();
  engine->releaseUsb(15);
  Items withoutUsb = defaultItems();
  withoutUsb.pop_back();
  EXPECT_EQ(locked(), withoutUsb);
  EXPECT_EQ(reports.back().usbReleasedUntil, unixNow() + 900);
  clock.advance(15min);
  engine->checkExpiry();
  EXPECT_EQ(toasts.back(), "usb_locked ");
  EXPECT_EQ(locked(), defaultItems());

  engine->setItems("cmd");
  toasts.clear();
  engine->releaseUsb(15);
  EXPECT_EQ(engine->state().usbUntil, 0);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(PolicyEngineTest, NothingToReleaseAndLockingAgain) {
  start();
  engine->setItems("none");
  engine->release(15, "teste");
  EXPECT_EQ(toasts, (std::vector<std::string>{"pol_none "}));
  EXPECT_EQ(engine->state().until, 0);

  engine->setItems("cmd");
  engine->lock("teste");
  EXPECT_EQ(toasts.size(), 1u) << "no release ran: no toast";
  engine->release(15, "teste");
  engine->lock("teste");
  EXPECT_EQ(toasts.back(), "pol_locked ");
  EXPECT_EQ(locked(), Items{"cmd"});
}

TEST_F(PolicyEngineTest, ApplicationsNeverOverlapAndTheLastStateWins) {
  start();
  std::vector<std::jthread> callers;
  for (int i = 0; i < 4; ++i)
    callers.emplace_back([this, i] {
      for (int round = 0; round < 5; ++round) engine->setItems(i % 2 ? "cmd,usb" : "store");
    });
  callers.clear();
  engine->setItems("camera,config");
  EXPECT_EQ(registry.most.load(), 1);
  EXPECT_EQ(locked(), (Items{"camera", "config"}));
}

TEST(PasswordGate, AttemptsAreCheckedInArrivalOrderAndAFailureHoldsOffTheNextForTwoSeconds) {
  FakeClock clock;
  int checks = 0;
  PasswordGate gate(clock, [&](std::string_view pw) {
    ++checks;
    return pw == "certa" ? PasswordVerdict::right : PasswordVerdict::wrong;
  });
  auto next = [&] { return gate.checkNext().value().outcome; };
  ASSERT_TRUE(gate.submit({"errada", 15}));
  ASSERT_TRUE(gate.submit({"certa", 15}));
  EXPECT_EQ(next(), PasswordOutcome::wrong);
  clock.advance(1s);
  EXPECT_EQ(next(), PasswordOutcome::throttled);
  EXPECT_EQ(checks, 1) << "a throttled attempt is not even checked";
  EXPECT_FALSE(gate.checkNext());
  clock.advance(1s);
  ASSERT_TRUE(gate.submit({"certa", 30}));
  auto released = gate.checkNext();
  EXPECT_EQ(released->outcome, PasswordOutcome::released);
  EXPECT_EQ(released->attempt.minutes, 30);

  for (std::size_t i = 0; i < kMaxWaitingAttempts; ++i) EXPECT_TRUE(gate.submit({"errada", 15}));
  EXPECT_FALSE(gate.submit({"errada", 15})) << "a flood waits no longer than its cap";
}

TEST(PasswordGate, TenWrongInARowPauseEveryCheckForFiveMinutes) {
  FakeClock clock;
  int checks = 0;
  PasswordGate gate(clock, [&](std::string_view pw) {
    ++checks;
    return pw == "certa" ? PasswordVerdict::right : PasswordVerdict::wrong;
  });
  auto attempt = [&](const char* pw) {
    clock.advance(kPasswordPause);
    EXPECT_TRUE(gate.submit({pw, 15}));
    return gate.checkNext().value();
  };
  for (int i = 1; i < kMaxWrongInARow; ++i) EXPECT_EQ(attempt("errada").outcome, PasswordOutcome::wrong) << i;
  EXPECT_EQ(attempt("certa").outcome, PasswordOutcome::released) << "a right one ends the row";
  for (int i = 1; i < kMaxWrongInARow; ++i) attempt("errada");
  CheckedAttempt tenth = attempt("errada");
  EXPECT_EQ(tenth.outcome, PasswordOutcome::lockedOut);
  EXPECT_TRUE(tenth.startedLockOut);
  EXPECT_EQ(tenth.wrongInARow, kMaxWrongInARow);
  const int checksBefore = checks;
  CheckedAttempt during = attempt("certa");
  EXPECT_EQ(during.outcome, PasswordOutcome::lockedOut) << "the student is told again";
  EXPECT_FALSE(during.startedLockOut);
  ASSERT_TRUE(gate.submit({"certa", 15}));
  EXPECT_EQ(gate.checkNext()->outcome, PasswordOutcome::throttled) << "told at most once per pause";
  EXPECT_EQ(checks, checksBefore) << "nothing is checked during the pause";
  clock.advance(kLockOutPause);
  EXPECT_EQ(attempt("certa").outcome, PasswordOutcome::released);
  EXPECT_EQ(attempt("errada").wrongInARow, 1) << "the row starts again after the pause";
}

TEST(PasswordCheck, MatchesTheConfigurationsHashAndRefusesWeakOnes) {
  const std::string salt = "0123456789abcdef";
  AgentConfig cfg;
  cfg.libsalt = crypto::base64Encode(salt);
  cfg.libiter = 10000;
  cfg.libhash = crypto::base64Encode(crypto::pbkdf2HmacSha256("senha-da-escola", salt, 10000, 32));
  std::string why;
  EXPECT_EQ(checkReleasePassword(cfg, "senha-da-escola", why), PasswordVerdict::right);
  EXPECT_EQ(checkReleasePassword(cfg, "senha-da-escolA", why), PasswordVerdict::wrong);
  EXPECT_EQ(checkReleasePassword(cfg, "", why), PasswordVerdict::wrong);

  AgentConfig shortHash = cfg;
  shortHash.libhash = crypto::base64Encode(crypto::pbkdf2HmacSha256("senha-da-escola", salt, 10000, 4));
  AgentConfig fewIterations = cfg;
  fewIterations.libiterTooLow = true;
  AgentConfig none;
  for (const AgentConfig& weak : {shortHash, fewIterations, none}) {
    why.clear();
    EXPECT_EQ(checkReleasePassword(weak, "senha-da-escola", why), PasswordVerdict::unusable);
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
