#include <gtest/gtest.h>

#include "fake_connection.h"
#include "professor/agent_view.h"

using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

const TimePoint kNow = TimePoint(1700000000123ms);

AgentState fullState() {
  AgentState s;
  s.conn = std::make_shared<FakeConnection>();
  s.info.Host = "LAB-07";
  s.info.User = "ana";
  s.info.Macs = {"aa:bb", "cc:dd"};
  s.info.Ver = "1.33";
  s.info.Via = "Wi-Fi";
  s.info.Ed = "Core";
  s.ip = "10.0.0.7";
  s.lastSeen = kNow - 2s;
  s.frame = std::make_shared<const std::string>("jpeg");
  s.frameAt = kNow - 1500ms;
  s.mode = "live";
  s.blocked = true;
  s.shotName = "LAB-07_20240101_101010.jpg";
  s.shotAt = TimePoint(1700000000000ms);
  s.help = true;
  s.helpAt = TimePoint(1600000000000ms);
  s.muted = true;
  s.vol = 35;
  s.delName = "prova \"final\".pdf";
  s.delAt = TimePoint(1500000000000ms);
  s.polItems = "usb,camera";
  s.polUntil = 1700000600;
  s.usbUntil = 1700000900;
  s.polOn = true;
  s.stuAdm = true;
  return s;
}

TEST(AgentView, WritesEveryFieldInItsPlaceAndForm) {
  AgentView v = makeAgentView("id1", fullState(), "Mesa 7", kNow);
  EXPECT_EQ(formatAgentViews({v}),
            R"([{"id":"id1","host":"LAB-07","name":"Mesa 7","alias":"Mesa 7","user":"ana","ip":"10.0.0.7",)"
            R"("macs":["aa:bb","cc:dd"],"online":true,"mode":"live","ageMs":1500,"blocked":true,)"
            R"("shotName":"LAB-07_20240101_101010.jpg","shotAt":1700000000000,"help":true,"helpAt":1600000000000,)"
            R"("muted":true,"vol":35,"delName":"prova \"final\".pdf","delAt":1500000000000,"lastSeen":1699999998123,)"
            R"("ed":"Core","stuAdmin":true,"polItems":["usb","camera"],"polUntil":1700000600,"usbUntil":1700000900,)"
            R"("polOn":true,"via":"Wi-Fi","ver":"1.33","outdated":false,"wifi":true,"sitesFree":false,"ident":"",)"
            R"("turma":"","chatNovo":0,"prova":false}])"
            "\n");
}

TEST(AgentView, ANotebookKnownOnlyFromTheFileHasEmptyValues) {
  AgentState s;  // as loaded from the known-notebooks file: no connection, no frame, no hello yet
  s.info.Host = "LAB-01";
  s.lastSeen = TimePoint(1690000000s);
  AgentView v = makeAgentView("id2", s, "", kNow);
  EXPECT_EQ(formatAgentViews({v}),
            R"([{"id":"id2","host":"LAB-01","name":"LAB-01","alias":"","user":"","ip":"","macs":null,)"
            R"("online":false,"mode":"thumb","ageMs":9223372036854,"blocked":false,"shotName":"",)"
            R"("shotAt":-62135596800000,"help":false,"helpAt":-62135596800000,"muted":false,"vol":-1,)"
            R"("delName":"","delAt":-62135596800000,"lastSeen":1690000000000,"ed":"","stuAdmin":false,)"
            R"("polItems":[],"polUntil":0,"usbUntil":0,"polOn":false,"via":"","ver":"","outdated":false,)"
            R"("wifi":false,"sitesFree":false,"ident":"","turma":"","chatNovo":0,"prova":false}])"
            "\n");
  EXPECT_EQ(formatAgentViews({}), "[]\n");
}

TEST(AgentView, OutdatedOnlyForAnOnlineNotebookNotOnTheCurrentVersion) {
  struct Case {
    bool online;
    const char* ver;
    bool outdated;
  };
  for (const Case& c : {Case{true, "1.32", true}, Case{true, "1.34", true}, Case{true, "1.33", false},
                        Case{true, "1.33.0", true}, Case{true, "", true}, Case{false, "1.20", false},
                        Case{false, "", false}}) {
    AgentState s;
    if (c.online) s.conn = std::make_shared<FakeConnection>();
    s.info.Ver = c.ver;
    EXPECT_EQ(makeAgentView("x", s, "", kNow).outdated, c.outdated) << c.online << " " << c.ver;
  }
}

TEST(AgentView, WifiFollowsTheInterfaceName) {
  for (auto [via, wifi] : std::vector<std::pair<const char*, bool>>{
           {"Wi-Fi 2", true}, {"WLAN", true}, {"Conexão sem fio", true}, {"Ethernet", false}, {"", false}}) {
    AgentState s;
    s.info.Via = via;
    EXPECT_EQ(makeAgentView("x", s, "", kNow).wifi, wifi) << via;
  }
}

TEST(AgentView, SortsByNameIgnoringCaseAndKeepsEqualNamesInOrder) {
  std::vector<AgentView> views;
  for (const char* name : {"Zeta", "ÉPICO", "beta", "épico", "Alfa", "alfa"}) {
    AgentView v;
    v.name = name;
    v.id = std::string("id-") + name;
    views.push_back(v);
  }
  sortAgentViews(views);
  std::vector<std::string> ids;
  for (const AgentView& v : views) ids.push_back(v.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"id-Alfa", "id-alfa", "id-beta", "id-Zeta", "id-ÉPICO", "id-épico"}));
}

TEST(AgentView, MalformedTextFromANotebookStillMakesValidJson) {
  AgentState s;
  s.info.Host = std::string("pc\xff\x01", 4);
  const std::string json = formatAgentViews({makeAgentView("x", s, "", kNow)});
  EXPECT_NE(json.find("\"host\":\"pc\xEF\xBF\xBD\\u0001\""), std::string::npos) << json;
}

}  // namespace
