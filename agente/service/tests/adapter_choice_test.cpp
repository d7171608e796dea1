#include <gtest/gtest.h>

#include "agente/platform/net.h"
#include "agente/service/adapter_choice.h"

namespace tavelo::agente {
namespace {

Adapter adapter(std::uint32_t index, std::string name, std::vector<std::string> ipv4, bool up = true) {
  Adapter a;
  a.index = index;
  a.name = std::move(name);
  a.up = up;
  a.ipv4 = std::move(ipv4);
  return a;
}

TEST(AdapterChoice, WifiByName) {
  for (const char* name : {"Wi-Fi", "WiFi 2", "Wireless Network Connection", "WLAN", "Conexão de Rede sem Fio"})
    EXPECT_TRUE(isWifiName(name)) << name;
  for (const char* name : {"Ethernet", "Conexão Local", "vEthernet (WSL)", ""}) EXPECT_FALSE(isWifiName(name)) << name;
}

TEST(AdapterChoice, CandidatesAreUsableAdaptersWiredFirst) {
  Adapter loopback = adapter(1, "Loopback Pseudo-Interface 1", {"127.0.0.1"});
  loopback.loopback = true;
  const std::vector<Adapter> adapters = {
      adapter(7, "Wi-Fi", {"192.168.0.20"}),       adapter(3, "Ethernet", {"10.1.1.20"}),
      adapter(4, "Ethernet 2", {"169.254.3.3"}),    adapter(5, "Ethernet 3", {"10.2.2.2"}, false),
      loopback,                                     adapter(9, "Ethernet 4", {"169.254.1.1", "172.16.0.9"}),
  };
  const auto candidates = dialCandidates(adapters);
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0].name, "Ethernet");
  EXPECT_EQ(candidates[1].name, "Ethernet 4");
  EXPECT_EQ(candidates[2].name, "Wi-Fi");
  EXPECT_EQ(candidates[2].index, 7u);
  EXPECT_EQ(ifaceOf("172.16.0.9", adapters), "Ethernet 4");
  EXPECT_EQ(ifaceOf("10.9.9.9", adapters), "");
}

TEST(AdapterChoice, FailedConnectionsRotateThroughTheCandidatesAndTheDefaultRoute) {
  const std::vector<AdapterCandidate> cable{{3, "Ethernet"}}, cableAndWifi{{3, "Ethernet"}, {7, "Wi-Fi"}},
      three{{3, "Ethernet"}, {4, "Ethernet 2"}, {7, "Wi-Fi"}}, wifiOnly{{7, "Wi-Fi"}, {8, "Wi-Fi 2"}};
  struct Case {
    const char* what;
    std::vector<AdapterCandidate> candidates;
    std::vector<std::uint32_t> attempts;  // the interface of each attempt, each after a failure
  };
  const Case cases[] = {
      {"one adapter never rotates", cable, {3, 3, 3}},
      {"cable, Wi-Fi, default route, cable", cableAndWifi, {3, 7, 0, 3, 7}},
      {"three adapters", three, {3, 4, 7, 0, 3}},
      {"Wi-Fi first: the default route first", wifiOnly, {0, 7, 8, 0}},
      {"no adapters", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    AdapterChoice choice;
    std::vector<std::uint32_t> attempts;
    for (std::size_t i = 0; i < c.attempts.size(); ++i) {
      attempts.push_back(choice.interfaceFor(c.candidates));
      choice.failed(c.candidates);
    }
    EXPECT_EQ(attempts, c.attempts) << c.what;
  }
}

}  // namespace
}  // namespace tavelo::agente
