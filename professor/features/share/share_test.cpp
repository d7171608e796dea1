#include <gtest/gtest.h>

#include "professor/features/share/share.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

TEST(ViewerStage, WhoeverStartsShowingEndsTheOtherOnce) {
  ViewerStage stage;
  int windowEnded = 0, screenEnded = 0;
  stage.onTakenFrom(Showing::teacherWindow, [&] { ++windowEnded; });
  stage.onTakenFrom(Showing::studentScreen, [&] { ++screenEnded; });

  stage.take(Showing::teacherWindow);
  stage.take(Showing::teacherWindow);  // a second "shareon" of the same share ends nothing
  EXPECT_EQ(windowEnded, 0);
  EXPECT_FALSE(stage.heldByOther(Showing::teacherWindow));

  stage.take(Showing::studentScreen);
  EXPECT_EQ(windowEnded, 1);
  EXPECT_TRUE(stage.heldByOther(Showing::teacherWindow));
  stage.leave(Showing::teacherWindow);  // the ended share's late stop leaves the projection be
  EXPECT_EQ(stage.holder(), Showing::studentScreen);

  stage.take(Showing::teacherWindow);
  EXPECT_EQ(screenEnded, 1);
  stage.leave(Showing::teacherWindow);
  EXPECT_EQ(stage.holder(), Showing::nothing);
  EXPECT_FALSE(stage.heldByOther(Showing::studentScreen));
}

struct ShareRoom : Room<> {
  tavelo::net::HttpResponse frame(const std::string& ids, const std::string& jpeg) {
    return call("POST", "/api/share", jpeg, "ids=" + ids);
  }
  std::string cmd(const std::string& body) { return bodyOf(post("/api/cmd", body)); }
};

TEST(ApiShare, RelaysOneMessageOfKindFiveToEachFreeNotebook) {
  ShareRoom f;
  EXPECT_EQ(bodyOf(f.frame("all", "JPEG")), "2");
  EXPECT_EQ(f.written("a1"), (std::vector<std::string>{std::string("\x05JPEG")}));
  EXPECT_EQ(bodyOf(f.frame("a2,a3,a2,zz", "JPEG2")), "1");  // a3 is offline, zz unknown
  EXPECT_EQ(f.written("a2").back(), std::string("\x05JPEG2"));
  EXPECT_EQ(f.written("a1").size(), 1u);

  f.conns["a1"]->holdWrites(true);  // a1's next write does not finish
  EXPECT_EQ(bodyOf(f.frame("", "F3")), "2");
  EXPECT_EQ(bodyOf(f.frame("", "F4")), "1");  // a1 is still busy with F3
  f.conns["a1"]->holdWrites(false);
  EXPECT_EQ(f.written("a2").back(), std::string("\x05" "F4"));
  EXPECT_EQ(f.written("a1"), (std::vector<std::string>{std::string("\x05JPEG"), std::string("\x05" "F3")}))
      << "a frame offered while busy is dropped, never sent late";
}

TEST(ApiShare, RefusesWhatIsNotAFrame) {
  ShareRoom f;
  auto get = f.get("/api/share", "ids=all");
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(bodyOf(get), "POST");
  auto empty = f.frame("all", "");
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(bodyOf(empty), "quadro invalido");
  EXPECT_EQ(f.kernels.panel.bodyLimit("/api/share"), 8388608u);
  EXPECT_TRUE(f.written("a1").empty());
}

TEST(ApiShare, ShareonTakesTheStageAndALateShareoffLeavesAnotherShowingAlone) {
  Room<TestKernels> f;
  FeatureContext context(f.kernels);
  ViewerStage& stage = registerShare(context);
  int projectionEnded = 0;
  stage.onTakenFrom(Showing::studentScreen, [&] { ++projectionEnded; });
  auto post = [&](const std::string& path, const std::string& body, const std::string& query = {}) {
    auto res = f.call("POST", path, body, query);
    return std::to_string(res.status) + " " + bodyOf(res);
  };

  stage.take(Showing::studentScreen);  // a student's screen is shown
  EXPECT_EQ(post("/api/share", "J", "ids=all"), "409 outra tela em exibicao");
  EXPECT_EQ(post("/api/cmd", R"({"t":"cmd","c":"shareoff"})"), "200 0");
  EXPECT_TRUE(f.written("a1").empty());

  EXPECT_EQ(post("/api/cmd", R"({"t":"cmd","c":"shareon","text":"win","ids":["a1"]})"), "200 1");
  EXPECT_EQ(projectionEnded, 1);
  EXPECT_EQ(post("/api/share", "J", "ids=a1"), "200 1");
  EXPECT_EQ(post("/api/cmd", R"({"t":"cmd","c":"shareoff","ids":["a1"]})"), "200 1");
  EXPECT_EQ(stage.holder(), Showing::nothing);
  EXPECT_EQ(f.written("a1"), (std::vector<std::string>{R"({"t":"cmd","c":"shareon","text":"win"})", std::string("\x05J"),
                                                       R"({"t":"cmd","c":"shareoff"})"}));
}

}  // namespace
