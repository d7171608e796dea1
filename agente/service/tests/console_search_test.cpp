#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "agente/platform/net.h"
#include "agente/service/console_search.h"

namespace tavelo::agente {
namespace {

using Prefixes = std::set<std::string>;

TEST(ConsoleSearch, PrefixesOfAddressesAndOfTheExtraList) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"192.168.0.10", "192.168.0."},   {"010.1.2.3", std::nullopt},    {"::ffff:10.1.2.3", "10.1.2."},
      {"169.254.7.1", std::nullopt},     {"fe80::1", std::nullopt},      {"professor-sala1", std::nullopt},
      {"10.1.2", std::nullopt},          {"10.1.2.256", std::nullopt},   {" 10.0.0.1 ", "10.0.0."},
  };
  for (const auto& [address, prefix] : cases) EXPECT_EQ(prefixOf(address), prefix) << address;
  // A network with its mask and one address of the same /24 give one prefix; names give none.
  EXPECT_EQ(extraPrefixes({"10.20.30.0/24", "10.20.30.7", "prof-notebook", "172.16.5.9/16"}),
            (Prefixes{"10.20.30.", "172.16.5."}));
}

// A probe that answers at the given addresses only, counting the probes it saw at once.
struct FakeProbe {
  std::set<std::string> answering;
  std::chrono::milliseconds takes{0};
  std::atomic<int> inFlight{0}, mostInFlight{0}, probes{0};

  bool operator()(const std::string& address) {
    const int now = ++inFlight;
    for (int seen = mostInFlight; now > seen && !mostInFlight.compare_exchange_weak(seen, now);) {}
    ++probes;
    std::this_thread::sleep_for(takes);
    --inFlight;
    return answering.count(address) > 0;
  }
};

TEST(ConsoleSearch, AScanFindsTheOneAnsweringHostWithAtMost48ProbesAtATime) {
  FakeProbe probe{{"10.9.8.200:8765"}, std::chrono::milliseconds(2)};
  const std::string found = scanPrefixes({"10.9.7.", "10.9.8."}, "8765", {}, std::ref(probe));
  EXPECT_EQ(found, "10.9.8.200:8765");
  EXPECT_LE(probe.mostInFlight.load(), kProbesInFlight);
  EXPECT_GT(probe.mostInFlight.load(), 1) << "probes run side by side";
}

TEST(ConsoleSearch, AScanOfSilentNetworksTriesEveryHostAndFindsNothing) {
  FakeProbe probe;
  EXPECT_EQ(scanPrefixes({"10.1.1.", "10.1.2."}, "8765", {}, std::ref(probe)), "");
  EXPECT_EQ(probe.probes.load(), 2 * 254);
}

TEST(ConsoleSearch, AStopEndsAScanAtOnce) {
  FakeProbe probe{{}, std::chrono::milliseconds(50)};
  std::stop_source stop;
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    stop.request_stop();
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(scanPrefixes({"10.1.1.", "10.1.2.", "10.1.3."}, "8765", stop.get_token(), std::ref(probe)), "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_LT(probe.probes.load(), 3 * 254);
}

// The order of the search: by name, then known, extra and local networks.
struct Recorder {
  std::mutex mu;
  std::vector<std::string> probed;
  std::set<std::string> answering;
  bool operator()(const std::string& address) {
    std::lock_guard lock(mu);
    probed.push_back(address);
    return answering.count(address) > 0;
  }
  bool probedAny(const std::string& prefix) {
    std::lock_guard lock(mu);
    for (const auto& a : probed)
      if (a.starts_with(prefix)) return true;
    return false;
  }
};

Adapter adapterWith(std::string ip, bool up = true, bool loopback = false) {
  Adapter a;
  a.name = "Ethernet";
  a.up = up;
  a.loopback = loopback;
  a.ipv4 = {std::move(ip)};
  return a;
}

TEST(ConsoleSearch, DiscoverTriesTheNameThenKnownExtraAndLocalNetworks) {
  struct Case {
    const char* what;
    SearchInputs in;
    std::vector<std::string> resolved;
    std::set<std::string> answering;
    std::string found;
    std::vector<std::string> probedPrefixes, untouchedPrefixes;
  };
  const Case cases[] = {
      {"by name, before any scan",
       {"10.0.1.5:9000", "10.0.1.5:9000", "prof", {}, {}, {}},
       {"10.0.2.7"},
       {"10.0.2.7:9000"},
       "10.0.2.7:9000",
       {},
       {"10.0.1."}},
      {"the known network of the configured address, with its port",
       {"10.0.1.5:9000", "10.0.1.5:9000", "", {}, {}, {}},
       {},
       {"10.0.1.77:9000"},
       "10.0.1.77:9000",
       {"10.0.1."},
       {}},
      {"server.last's networks are known too; the extra list's come next",
       {"10.0.1.5:8765", "10.0.1.5:8765", "", {"10.0.1.5:8765", "10.0.3.4:8765"}, {"10.0.4.0/24"}, {}},
       {},
       {"10.0.4.9:8765"},
       "10.0.4.9:8765",
       {"10.0.1.", "10.0.3.", "10.0.4."},
       {}},
      {"the notebook's own networks last; down and loopback adapters give none",
       {"prof-sala:8765", "prof-sala:8765", "", {}, {},
        {adapterWith("10.0.5.20"), adapterWith("10.0.6.20", false), adapterWith("127.0.0.1", true, true)}},
       {},
       {"10.0.5.3:8765"},
       "10.0.5.3:8765",
       {"10.0.5."},
       {"10.0.6.", "127.0.0."}},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.answering = c.answering;
    SearchTools tools{[&](const std::string&) { return c.resolved; }, std::ref(recorder)};
    EXPECT_EQ(discover(c.in, tools, {}), c.found) << c.what;
    for (const auto& prefix : c.probedPrefixes) EXPECT_TRUE(recorder.probedAny(prefix)) << c.what << ": " << prefix;
    for (const auto& prefix : c.untouchedPrefixes) EXPECT_FALSE(recorder.probedAny(prefix)) << c.what << ": " << prefix;
  }
}

}  // namespace
}  // namespace tavelo::agente
