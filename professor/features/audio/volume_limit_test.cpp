#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/features/audio/volume_limit.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

struct LimitRoom : Room<> {
  std::vector<std::string> limitsSent(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& w : written(id))
      if (w.find(R"("c":"volmax")") != std::string::npos) out.push_back(w);
    return out;
  }
};

TEST(ApiVolumeLimit, SetsStoresAndPushesAtOnceOrRefusesWithoutChange) {
  LimitRoom f;
  EXPECT_EQ(bodyOf(f.get("/api/volmax")), R"({"max":100})");
  const struct {
    std::string body;
    int status;
    std::string reply, pushed;  // pushed: what a1 gets, "" for nothing
  } cases[] = {
      {R"({"max":40})", 200, R"({"max":40})", R"({"t":"cmd","c":"volmax","d":40})"},
      {R"({"MAX":0})", 200, R"({"max":0})", R"({"t":"cmd","c":"volmax"})"},  // 0 travels without d
      {R"({"max":100})", 200, R"({"max":100})", R"({"t":"cmd","c":"volmax","d":100})"},
      {R"({"max":101})", 400, "valor invalido", ""},
      {R"({"max":-1})", 400, "valor invalido", ""},
      {R"({"max":"50"})", 400, "valor invalido", ""},
      {R"({"max":50.5})", 400, "valor invalido", ""},
      {R"({})", 400, "valor invalido", ""},  // never read as a limit of 0
      {"{oops", 400, "valor invalido", ""},
  };
  for (const auto& c : cases) {
    const std::size_t before = f.limitsSent("a1").size();
    auto r = f.post("/api/volmax", c.body);
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(bodyOf(r), c.reply) << c.body;
    EXPECT_EQ(r.contentType, "application/json; charset=utf-8") << c.body;
    auto sent = f.limitsSent("a1");
    if (c.pushed.empty()) {
      EXPECT_EQ(sent.size(), before) << c.body;
    } else {
      ASSERT_EQ(sent.size(), before + 1) << c.body;
      EXPECT_EQ(sent.back(), c.pushed);
      EXPECT_EQ(f.limitsSent("a2").back(), c.pushed);
    }
  }
  EXPECT_EQ(readFile(f.dir.path() / "volmax.json").value_or(""), R"({"Max":100})");
  EXPECT_EQ(bodyOf(f.call("PUT", "/api/volmax")), R"({"max":100})");
}

TEST(VolumeLimitFile, OnlyAWholeNumberFromZeroToHundredCounts) {
  const struct {
    std::string text;
    std::optional<std::int64_t> limit;
  } cases[] = {
      {R"({"Max":40})", 40}, {R"({"max":0})", 0},         {R"({"MAX":100})", 100}, {R"({"Max":150})", std::nullopt},
      {R"({"Max":-5})", std::nullopt}, {R"({"Max":"40"})", std::nullopt}, {R"({})", std::nullopt},
      {"40", std::nullopt},  {R"({"Max":4)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseVolumeLimitFile(c.text), c.limit) << c.text;
}

TEST(VolumeLimitFile, StartsFromTheStoredLimitOrNone) {
  for (const auto& [text, expected] : {std::pair<std::string, std::string>{R"({"Max":30})", R"({"max":30})"},
                                       {R"({"Max":150})", R"({"max":100})"}}) {
    TempDir dir;
    ASSERT_FALSE(writeFileAtomic(dir.path() / "volmax.json", text, kModePublic));
    Registry registry;
    VolumeLimit limit(dir.path() / "volmax.json", registry);
    limit.load();
    EXPECT_EQ(bodyOf(limit.api(request("GET"))), expected) << text;
  }
}

}  // namespace
